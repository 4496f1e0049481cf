#ifndef KE_EFFECTS_MANAGER_H
#define KE_EFFECTS_MANAGER_H

#include <GL/gl.h>
#include <string>
#include <vector>

#include "engine/effects/KEBillboard.h"
#include "engine/effects/KEDecalGroup.h"
#include "engine/effects/KERenderBatch.h"
#include "engine/maths/KEVector3.h"

class KEEmitter;

// Owner of every particle effect: updates them once per world step, deletes
// the dead ones, and draws them once per frame, merging the quads of emitters
// that share a texture and blend factors into one draw. One per process,
// made and kept by the resource manager.
class KEEffectsManager {
public:
    std::vector<KEEmitter *> emitters;       // owned, in order of construction
    std::vector<KERenderBatch> batches;      // this frame's batches: the first batchCount are in use
    int batchCount;                          // batches built by the last BuildBatches
    std::vector<KEDecalGroup> decalGroups;   // stored, never drawn

    KEEffectsManager();                      // empty; emitter numbering starts again at 1
    ~KEEffectsManager();                     // deletes every emitter it still owns
    KEEffectsManager(const KEEffectsManager &) = delete;
    KEEffectsManager &operator=(const KEEffectsManager &) = delete;

    int Register(KEEmitter *emitter);        // takes ownership; returns the emitter's id. Only KEEmitter calls it
    void Update();                           // once per world step: deletes dead emitters, updates the rest
    void Clear();                            // deletes every emitter and decal; numbering goes on
    void BuildBatches();                     // rebuilds every quad and this frame's batches; no GL
    void Render();                           // draws every effect; nothing without a camera
    KEBillboard *View();                     // the world camera's view for quads; null without a camera
    void AddDecal(const std::string &textureFile, const KEVector3 &point,
                  const KEVector3 &normal, float size);  // file name as given, no data directory

private:
    int lastId;                              // the id the last registered emitter took
    KEBillboard billboard;                   // shared by every quad of a view
    bool building = false;                   // inside BuildBatches: the view was read at its start
    KEBillboard *frameView = nullptr;        // what it read
    std::vector<GLfloat> positions;          // scratch vertex arrays of one batch's draw,
    std::vector<GLint> texCoords;            // grown as needed and kept, so a steady
    std::vector<GLfloat> colors;             // battle allocates nothing per frame

    void ReserveVertices();                  // arrays for the largest batch, pointed at (GL)
    void DrawBatch(const KERenderBatch &batch);
};

#endif
