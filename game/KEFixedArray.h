#ifndef KE_FIXED_ARRAY_H
#define KE_FIXED_ARRAY_H

#include <cstddef>
#include <vector>

// A fixed number of elements kept by somebody else: an emitter's particles,
// which a burst keeps inside the effect object itself so that an update works
// through one block of memory. Indexed and walked as a vector is, and copied
// out as one; its size never changes and it never owns what it shows.
template <class T>
class KEFixedArray {
public:
    KEFixedArray() = default;
    KEFixedArray(T *data, size_t size) : first(data), count(size) {}
    KEFixedArray(const KEFixedArray &) = delete;
    KEFixedArray &operator=(const KEFixedArray &) = delete;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T *data() { return first; }
    const T *data() const { return first; }
    T &operator[](size_t i) { return first[i]; }
    const T &operator[](size_t i) const { return first[i]; }
    T *begin() { return first; }
    T *end() { return first + count; }
    const T *begin() const { return first; }
    const T *end() const { return first + count; }

    // A copy of the elements as they are now.
    operator std::vector<T>() const { return std::vector<T>(first, first + count); }

private:
    T *first = nullptr;
    size_t count = 0;
};

#endif
