#ifndef KE_EFFECTS_MANAGER_H
#define KE_EFFECTS_MANAGER_H

// Stand-in for the particle effects manager until the effects are built.
class KEEffectsManager {
public:
    void Update() {}  // once per world step
    void Render() {}  // once per frame
    void Clear() {}   // deletes every effect
};

#endif
