#ifndef KE_MODEL_BATCH_H
#define KE_MODEL_BATCH_H

#include <vector>

#include "engine/maths/KEMatrix.h"
#include "engine/maths/KEQuaternion.h"
#include "engine/maths/KEVector3.h"

class KEModel;
class KETexture;

// Opaque model draws of one frame, held while open and drawn together in runs
// of one texture each, with the texture state set once per run. Draws move
// only past draws whose boxes lie apart from theirs: two draws that may touch
// (and so meet at the same depth) keep their order, so the frame's pixels are
// those of drawing one model after another. Every draw is placed as a model's
// callers place it (push, translate, turn, draw, pop) and comes out in the
// colour current at the flush: a caller that draws in a colour of its own, or
// blends with what is behind it, flushes first and draws at once.
class KEModelBatch {
public:
    KEModelBatch() : open(false) {}

    void Begin();        // from now on Add holds draws
    // Holds the model's draw at the pose while open; draws it at once when not.
    void Add(KEModel *model, const KEVector3 &where, const KEQuaternion &rotation);
    void Flush();        // draws what is held, run by run; stays open
    void End();          // flushes and closes
    int RunCount() const { return runsUsed; }  // runs held now
    // The ground-grid cell of a world x or z, 0 to 79; beyond the grid the
    // border cell on that side, and cell 0 for a coordinate that is not a number.
    static int CellOf(float coordinate);

    // The model placed at the pose and drawn with its own texture (GL).
    static void DrawNow(KEModel *model, const KEVector3 &where, const KEQuaternion &rotation);

private:
    struct Draw {
        KEModel *model;
        KEVector3 where;
        KEMatrix turn;  // the rotation's matrix
    };
    struct Run {
        KETexture *texture;      // null: untextured
        std::vector<int> draws;  // into held, in the order added
    };
    std::vector<Draw> held;  // in the order added
    std::vector<Run> runs;   // in drawing order; neighbours differ in texture
    int runsUsed = 0;        // runs in use (the others keep their storage)
    std::vector<int> cells;  // ground grid: the last run holding a draw over each cell
    bool open;

    int PlaceAfter(KETexture *texture, int earliest);
};

#endif
