/*
 * Owns the emitters, steps them and gathers their quads into batches with equal texture name and
 * blend factors. Emitters enter through Register and leave through Update or Clear, which delete
 * them; the batches only point at the emitters' quads and are rebuilt whenever Render finds a
 * camera.
 */
#include "game/KEEffectsManager.h"

#include "engine/KEMath.h"
#include "game/KEBillboard.h"
#include "game/KEEmitter.h"

namespace {

// The OpenGL name of a texture record; 0 for none.
unsigned TextureName(const KETexture *) { return 0; }

}  // namespace

KEEffectsManager::KEEffectsManager() : batchCount(0), lastId(0) {}

KEEffectsManager::~KEEffectsManager() { Clear(); }

// Runs inside KEEmitter's constructor, before any subclass part exists, so it may only store the
// pointer. Ids start at 1, and Clear does not restart them.
int KEEffectsManager::Register(KEEmitter *emitter) {
    emitters.push_back(emitter);
    return ++lastId;
}

void KEEffectsManager::Update() {
    for (auto it = emitters.begin(); it != emitters.end();) {
        KEEmitter *emitter = *it;
        // An emitter that dies in its own Update stays listed until the next call deletes it;
        // BuildBatches skips it meanwhile.
        if (!emitter->alive) {
            it = emitters.erase(it);
            delete emitter;
        } else {
            emitter->Update();
            ++it;
        }
    }
}

void KEEffectsManager::Clear() {
    std::list<KEEmitter *> doomed;
    // The member list is already empty while the destructors run, so none of them can meet a
    // deleted emitter in it.
    doomed.swap(emitters);
    for (KEEmitter *emitter : doomed) delete emitter;
    batchCount = 0;
    // These are pointers into the quads of the emitters just deleted.
    for (KERenderBatch &batch : batches) batch.quads.clear();
    decalGroups.clear();
}

void KEEffectsManager::BuildBatches() {
    batchCount = 0;
    for (KEEmitter *emitter : emitters) {
        if (!emitter->alive) continue;
        int visible = 0;
        const int n = emitter->Count();
        for (int i = 0; i < n; ++i) {
            emitter->UpdateQuad(i);
            const int shown = emitter->particles[i].alive ? 1 : 0;
            emitter->quads[i].visible = shown;
            visible += shown;
        }
        const unsigned name = TextureName(emitter->texture);
        KERenderBatch *batch = nullptr;
        for (int b = 0; b < batchCount && !batch; ++b) {
            KERenderBatch &candidate = batches[b];
            if (candidate.textureName == name && candidate.blendSource == emitter->blendSource &&
                candidate.blendDestination == emitter->blendDestination)
                batch = &candidate;
        }
        if (!batch) {
            // Entries past batchCount are left from earlier frames and reused. The pointer is
            // taken only after emplace_back, which may move the whole vector.
            if (batchCount == static_cast<int>(batches.size())) batches.emplace_back();
            batch = &batches[batchCount++];
            batch->blendSource = emitter->blendSource;
            batch->blendDestination = emitter->blendDestination;
            batch->texture = emitter->texture;
            batch->textureName = name;
            batch->quadCount = 0;
            batch->quads.clear();
        }
        // Quads of dead particles are listed too, marked invisible: 20 particles with 5 dead add
        // 20 pointers but 15 to quadCount.
        batch->quadCount += visible;
        batch->quads.insert(batch->quads.end(), emitter->quadPointers.begin(),
                            emitter->quadPointers.end());
    }
}

void KEEffectsManager::Render() {
    // Without a view every quad would collapse to its centre point.
    if (!BillboardView()) return;
    BuildBatches();
}

void KEEffectsManager::DrawBatch(const KERenderBatch &) {}

void KEEffectsManager::AddDecal(const std::string &, const KEVector3 &, const KEVector3 &, float) {}
