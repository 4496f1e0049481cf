#include "engine/rendering/KEModelBatch.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/maths/KEMatrix.h"
#include "engine/rendering/KEModel.h"
#include "engine/rendering/KETexture.h"

namespace {

// The ground grid that finds draws which may touch: square cells over the
// arena and its surroundings; whatever lies beyond falls in the border cells.
const float kCellSize = 16.0f;
const int kCellsAcross = 80;  // 1280 units
const float kGridOrigin = -0.5f * kCellSize * kCellsAcross;
// Boxes are widened by this much on the ground, so draws in cells apart lie
// at least twice as far apart: seen up to 50 degrees off the view axis, their
// depths at a pixel differ by several steps of a 24-bit depth buffer even at
// the far plane (3000 units, where a step is about 0.5 units).
const float kMargin = 4.0f;

// The cells under the model's box turned by turn and moved to where: x0, z0, x1, z1.
void CellsUnder(const KEModel &model, const KEVector3 &where, const KEMatrix &turn, int range[4]) {
    const KEVector3 centre = (model.boundsMin + model.boundsMax) * 0.5f;
    const KEVector3 half = (model.boundsMax - model.boundsMin) * 0.5f;
    const float x = where.x + turn.m[0] * centre.x + turn.m[4] * centre.y + turn.m[8] * centre.z;
    const float z = where.z + turn.m[2] * centre.x + turn.m[6] * centre.y + turn.m[10] * centre.z;
    const float reachX = std::fabs(turn.m[0]) * half.x + std::fabs(turn.m[4]) * half.y +
                         std::fabs(turn.m[8]) * half.z + kMargin;
    const float reachZ = std::fabs(turn.m[2]) * half.x + std::fabs(turn.m[6]) * half.y +
                         std::fabs(turn.m[10]) * half.z + kMargin;
    range[0] = KEModelBatch::CellOf(x - reachX);
    range[1] = KEModelBatch::CellOf(z - reachZ);
    range[2] = KEModelBatch::CellOf(x + reachX);
    range[3] = KEModelBatch::CellOf(z + reachZ);
}

// Pushes the modelview matrix and places the model's frame at where, turned by turn.
void PushPose(const KEVector3 &where, const KEMatrix &turn) {
    glPushMatrix();
    glTranslatef(where.x, where.y, where.z);
    glMultMatrixf(turn.m);
}

}  // namespace

// Clamped while still a float: a position far beyond the arena, infinite or
// not a number (a body flung off by the physics) has no whole-number cell.
int KEModelBatch::CellOf(float coordinate) {
    const float cell = std::floor((coordinate - kGridOrigin) / kCellSize);
    if (!(cell > 0.0f)) return 0;  // NaN too
    if (cell >= float(kCellsAcross - 1)) return kCellsAcross - 1;
    return int(cell);
}

void KEModelBatch::Begin() {
    open = true;
    cells.assign(size_t(kCellsAcross) * kCellsAcross, -1);
}

void KEModelBatch::Add(KEModel *model, const KEVector3 &where, const KEQuaternion &rotation) {
    if (!open) {
        DrawNow(model, where, rotation);
        return;
    }
    const KEMatrix turn = rotation.ToMatrix();
    int range[4];
    CellsUnder(*model, where, turn, range);
    int earliest = 0;  // after every run holding a draw that may touch this one
    for (int z = range[1]; z <= range[3]; ++z)
        for (int x = range[0]; x <= range[2]; ++x)
            earliest = std::max(earliest, cells[size_t(z) * kCellsAcross + x]);
    const int run = PlaceAfter(model->DrawingTexture(), earliest);
    runs[size_t(run)].draws.push_back(int(held.size()));
    held.push_back(Draw{model, where, turn});
    for (int z = range[1]; z <= range[3]; ++z) {
        for (int x = range[0]; x <= range[2]; ++x) {
            int &last = cells[size_t(z) * kCellsAcross + x];
            last = std::max(last, run);
        }
    }
}

int KEModelBatch::PlaceAfter(KETexture *texture, int earliest) {
    for (int run = earliest; run < runsUsed; ++run)
        if (runs[size_t(run)].texture == texture) return run;
    if (runsUsed == int(runs.size())) runs.emplace_back();
    Run &added = runs[size_t(runsUsed)];
    added.texture = texture;
    added.draws.clear();
    return runsUsed++;
}

void KEModelBatch::Flush() {
    for (int run = 0; run < runsUsed; ++run) {
        const Run &current = runs[size_t(run)];
        if (run == 0) BindTexture(current.texture, 0);  // the state before the flush is not known
        else SwitchTexture(runs[size_t(run) - 1].texture, current.texture);
        for (int index : current.draws) {
            const Draw &draw = held[size_t(index)];
            PushPose(draw.where, draw.turn);
            draw.model->CallList();
            glPopMatrix();
        }
    }
    held.clear();
    runsUsed = 0;
    std::fill(cells.begin(), cells.end(), -1);
}

void KEModelBatch::End() {
    Flush();
    open = false;
}

void KEModelBatch::DrawNow(KEModel *model, const KEVector3 &where, const KEQuaternion &rotation) {
    PushPose(where, rotation.ToMatrix());
    model->Draw();
    glPopMatrix();
}
