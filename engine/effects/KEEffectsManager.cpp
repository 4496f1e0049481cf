/*
 * Keeps the particle emitters and decals, and turns the emitters into OpenGL draws. Emitters
 * arrive through Register and are deleted in Update once their alive flag is 0, or in Clear.
 * Render has BuildBatches rebuild the quads and group them by texture name and blend factors;
 * ReserveVertices then sizes one set of arrays for the largest group, and DrawBatch refills them
 * for each group in turn. Batches point into the emitters' own quads, so they hold good only while
 * those emitters exist.
 */
#include "engine/effects/KEEffectsManager.h"

#include <algorithm>

#include "engine/effects/KEBillboard.h"
#include "engine/effects/KEEmitter.h"
#include "engine/maths/KEMath.h"
#include "engine/rendering/KETexture.h"

namespace {

// Sets the blend factors and texture of batch to, from those of the batch
// drawn before it (null: the state on entry is not known, so all is set).
void SwitchBatchState(const KERenderBatch *from, const KERenderBatch &to) {
    if (!from || from->blendSource != to.blendSource || from->blendDestination != to.blendDestination)
        glBlendFunc(to.blendSource, to.blendDestination);
    if (from) SwitchTexture(from->texture, to.texture);
    else BindTexture(to.texture, 0);
}

}  // namespace

KEEffectsManager::KEEffectsManager() : batchCount(0), lastId(0) {}

KEEffectsManager::~KEEffectsManager() { Clear(); }

// Runs inside KEEmitter's constructor, before the derived effect is built, so it must only store
// the pointer and call nothing virtual on it.
int KEEffectsManager::Register(KEEmitter *emitter) {
    emitters.push_back(emitter);
    return ++lastId;
}

void KEEffectsManager::Update() {
    // The list closes up over deleted emitters as it goes, keeping the order;
    // one made meanwhile lands at the end and is met by this same walk.
    size_t kept = 0;
    for (size_t i = 0; i < emitters.size(); ++i) {
        KEEmitter *emitter = emitters[i];
        if (!emitter->alive) {
            delete emitter;
            continue;
        }
        // Stored before the call because Update may construct emitters, and the push_back in
        // Register can move the vector's storage; hence also the loop by index. With A, dead B, C,
        // the pointer to C moves to slot 1 and kept ends at 2. An emitter whose alive turns 0
        // during this call stays listed until the next Update.
        emitters[kept++] = emitter;
        emitter->Update();
    }
    emitters.resize(kept);
}

// UpdateQuad asks for the view per particle; during a build it gets the stored pointer instead of
// another Refresh.
KEBillboard *KEEffectsManager::View() { return building ? frameView : billboard.Refresh(); }

void KEEffectsManager::Clear() {
    std::vector<KEEmitter *> doomed;
    // Emptied first, so that the list holds no deleted pointer while destructors run.
    doomed.swap(emitters);
    for (KEEmitter *emitter : doomed) delete emitter;
    batchCount = 0;
    for (KERenderBatch &batch : batches) batch.quads.clear();
    decalGroups.clear();
}

void KEEffectsManager::BuildBatches() {
    // The camera stays put while the quads are built: read it once for all.
    frameView = billboard.Refresh();
    building = true;
    batchCount = 0;
    for (KEEmitter *emitter : emitters) {
        if (!emitter->alive) continue;
        int visible = 0;
        const int n = emitter->Count();
        for (int i = 0; i < n; ++i) {
            emitter->UpdateQuad(i);
            // Read after UpdateQuad, so a change an override makes to alive there counts. A dead
            // particle's quad may keep old corners; this flag is what stops it being drawn.
            const int shown = emitter->particles[i].alive ? 1 : 0;
            emitter->quads[i].visible = shown;
            visible += shown;
        }
        const unsigned name = TextureName(emitter->texture);
        KERenderBatch *batch = nullptr;
        // Batches are drawn in the order they were opened: emitters with textures 1, 2, 1 and
        // equal factors give two batches, and the third emitter is drawn before the second.
        for (int b = 0; b < batchCount && !batch; ++b) {
            KERenderBatch &candidate = batches[b];
            if (candidate.textureName == name && candidate.blendSource == emitter->blendSource &&
                candidate.blendDestination == emitter->blendDestination)
                batch = &candidate;
        }
        if (!batch) {
            // Entries past batchCount are left from earlier frames and are reused with their
            // storage.
            if (batchCount == static_cast<int>(batches.size())) batches.emplace_back();
            batch = &batches[batchCount++];
            batch->blendSource = emitter->blendSource;
            batch->blendDestination = emitter->blendDestination;
            batch->texture = emitter->texture;
            batch->textureName = name;
            batch->quadCount = 0;
            batch->quads.clear();
        }
        batch->quadCount += visible;
        batch->quads.insert(batch->quads.end(), emitter->quadPointers.begin(),
                            emitter->quadPointers.end());
    }
    building = false;
}

void KEEffectsManager::Render() {
    if (!BillboardView()) return;
    BuildBatches();

    // Effects are hidden behind solid geometry (the caller's depth test) but
    // write no depth, and show both faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDepthMask(GL_FALSE);

    ReserveVertices();
    const KERenderBatch *drawn = nullptr;  // the last batch drawn: its state is set
    for (int b = 0; b < batchCount; ++b) {
        const KERenderBatch &batch = batches[b];
        if (batch.quadCount == 0) continue;
        SwitchBatchState(drawn, batch);
        DrawBatch(batch);
        drawn = &batch;
    }

    // Skipped only when the last batch drawn already left this pair in force.
    if (!drawn || drawn->blendSource != GL_SRC_ALPHA || drawn->blendDestination != GL_ONE_MINUS_SRC_ALPHA)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_CULL_FACE);
}

void KEEffectsManager::ReserveVertices() {
    static const GLint kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    size_t vertices = 0;
    for (int b = 0; b < batchCount; ++b)
        vertices = std::max(vertices, 4 * static_cast<size_t>(batches[b].quadCount));
    // The three arrays grow together, so the size of positions speaks for all. Ten visible quads
    // need 40 vertices: 120 position floats, 160 colour floats and 80 texture integers.
    if (positions.size() < 3 * vertices) {
        positions.resize(3 * vertices);
        colors.resize(4 * vertices);
        // The same four texture corners for every quad: written once here.
        texCoords.resize(2 * vertices);
        for (size_t v = 0; v < vertices; ++v) {
            texCoords[2 * v] = kCorner[v % 4][0];
            texCoords[2 * v + 1] = kCorner[v % 4][1];
        }
    }
    // Every batch is drawn from the start of the same arrays.
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glTexCoordPointer(2, GL_INT, 0, texCoords.data());
    glColorPointer(4, GL_FLOAT, 0, colors.data());
}

// Each batch may overwrite the last one's vertices because glDrawArrays has read the client arrays
// when it returns. ReserveVertices must run first: the writes here are not bounds-checked. The
// visible flags must not change after BuildBatches, since quadCount was summed from them.
void KEEffectsManager::DrawBatch(const KERenderBatch &batch) {
    GLfloat *position = positions.data();
    GLfloat *color = colors.data();
    for (const KEParticleQuad *quad : batch.quads) {
        if (!quad->visible) continue;
        for (int c = 0; c < 4; ++c) {
            *position++ = quad->corners[c].x;
            *position++ = quad->corners[c].y;
            *position++ = quad->corners[c].z;
            *color++ = quad->colors[c].r;
            *color++ = quad->colors[c].g;
            *color++ = quad->colors[c].b;
            *color++ = quad->colors[c].a;
        }
    }
    glDrawArrays(GL_QUADS, 0, 4 * batch.quadCount);
}

void KEEffectsManager::AddDecal(const std::string &textureFile, const KEVector3 &point,
                                const KEVector3 &normal, float size) {
    KETexture *texture = nullptr;
    LoadTexture(&texture, textureFile, 1);
    KEDecal decal;
    decal.alive = 1;
    decal.time = static_cast<float>(KEEmitter::GameTime());
    decal.size = size;
    decal.position = point + normal * 0.3f;
    decal.normal = normal;
    // The cross product of parallel vectors is zero, so a normal pointing nearly straight up takes
    // the z axis instead. A unit normal with y = 0.6 uses the y axis and gives a tangent of length
    // 0.8.
    const KEVector3 reference = normal.y > 0.9f ? KEVector3(0.0f, 0.0f, 1.0f)
                                                : KEVector3(0.0f, 1.0f, 0.0f);
    decal.tangent = reference.Cross(normal);
    decal.color = KEColor(1.0f, 1.0f, 1.0f, RandomBetween(0.7f, 1.0f));
    const unsigned name = TextureName(texture);
    for (KEDecalGroup &group : decalGroups) {
        if (TextureName(group.texture) == name) {
            group.decals.push_back(decal);
            return;
        }
    }
    decalGroups.emplace_back();
    decalGroups.back().texture = texture;
    decalGroups.back().decals.push_back(decal);
}
