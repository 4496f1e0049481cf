#ifndef KE_MODEL_CACHE_H
#define KE_MODEL_CACHE_H

#include <map>
#include <string>

class KEModel;

// Models by name and scale (key: name + "%f" of the scale). Owned by the
// resource manager; owns its models, which live for the run.
class KEModelCache {
public:
    std::map<std::string, KEModel *> models;  // key -> model, never null
    int loads;    // models created by this cache
    int lookups;  // calls of Get and Preload

    KEModelCache() : loads(0), lookups(0) {}

    // The model of name (a path without ".obj") at scale into *model, never
    // null: a file that cannot be read gives an empty model, not tried again.
    // 1 when this call created it.
    int Get(KEModel **model, const std::string &name, float scale);
    // Loads the model at scale 1.0 keyed by the name alone; 1 when created.
    int Preload(const std::string &name);
};

// The model cache's Get on the resource manager's cache.
int LoadModel(KEModel **model, const std::string &name, float scale);

#endif
