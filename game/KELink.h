#ifndef KE_LINK_H
#define KE_LINK_H

#include <memory>

// A checked reference to an object that may be deleted before those who look
// at it. The object keeps one KELink made from `this` and calls Clear() in its
// destructor; every copy handed out (a trail's view of its shell) then reads
// null, so nobody ever touches the deleted object or a new one at its address.
// Copies share one small cell; it lives while any copy does.
template <class T>
class KELink {
public:
    KELink() = default;                                          // empty: Get() is null
    explicit KELink(T *object) : cell(std::make_shared<T *>(object)) {}

    T *Get() const { return cell ? *cell : nullptr; }          // the object, or null once cleared
    void Clear() { if (cell) *cell = nullptr; }                // the object is going: every copy reads null

private:
    std::shared_ptr<T *> cell;
};

#endif
