#include "engine/resources/KEModelCache.h"

#include "engine/core/KELog.h"
#include "engine/rendering/KEModel.h"
#include "engine/resources/KEResourceManager.h"

namespace {

// The cached model of key, created and loaded from name at scale when absent.
int Find(KEModelCache &cache, KEModel **model, const std::string &key, const std::string &name,
         float scale) {
    ++cache.lookups;
    int result = 0;
    auto found = cache.models.find(key);
    if (found == cache.models.end()) {
        ++cache.loads;
        found = cache.models.emplace(key, new KEModel()).first;
        found->second->LoadObj(name, scale);  // kept even when the file is missing
        result = 1;
    }
    if (model) *model = found->second;
    return result;
}

}  // namespace

int KEModelCache::Get(KEModel **model, const std::string &name, float scale) {
    return Find(*this, model, name + KEFormat("%f", double(scale)), name, scale);
}

int KEModelCache::Preload(const std::string &name) {
    return Find(*this, nullptr, name, name, 1.0f);
}

int LoadModel(KEModel **model, const std::string &name, float scale) {
    return KEResourceManager::Instance()->modelCache->Get(model, name, scale);
}
