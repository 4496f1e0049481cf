#ifndef DATA_ASSETS_H
#define DATA_ASSETS_H

#include <string>

// Writes models/{tank,turret,bullet,barrier,ground}.obj with a .jpg skin each
// under the data folder; false when a file cannot be written.
bool WriteModels(const std::string &dataFolder);

// Writes textures/{cursor,strip,explosion,explosion2,ringblast,exhaust,trail}.png.
bool WriteTextures(const std::string &dataFolder);

// Team colours of the game's trails, reused on the bases of the ground.
const float kTeamColors[2][3] = {{0.2f, 0.7f, 1.0f}, {1.0f, 0.3f, 0.7f}};

#endif
