// The pictures the game turns to face a heading, and where each one's nose is.
//
// Headings are degrees, 0 to the right and growing clockwise on the screen
// (y down); the drawing layer turns clockwise too. The game draws each of
// these pictures at the rotation heading + turn, so a picture faces its
// heading when its nose, seen from the picture's centre, points at -turn
// degrees in the picture itself:
//   turn -90  nose down the picture (+y): the ship, the enemies, the rescuables;
//   turn   0  nose to the right (+x): the shots, bullets and bolts, the crawlers;
//   turn +90  nose up the picture (-y): the rockets.
// The nose is the centre of the picture's white-hot tip light, in the
// picture's own pixels (origin at the top-left corner). The generators draw
// that light there, and nothing else in a picture is as white over as wide
// an area, so the hottest part of every picture sits at its front.
//
// Pictures that look alike at every angle (glows, halos, rings, the spiked
// mine, the shuriken, the rocks, the ringed orb) are turned by the game too,
// but have no front and are not listed.
#pragma once

#include <cstring>

namespace art {

struct HeadingPicture {
  const char* name;  // resource name
  int width, height;
  float turn;        // drawn at heading + turn
  float noseX, noseY;
};

inline constexpr HeadingPicture kHeadingPictures[] = {
    // the player's ship (drawn at its aim heading - 90)
    {"graphics/blueflat.bmp", 20, 35, -90, 10, 31},
    // the player's shots and laser shots (along their flight angle)
    {"graphics/bullet.bmp", 38, 10, 0, 33, 5},
    // the aim cursor, turned by the heading from its pivot to the pointer
    {"graphics/mouse.bmp", 64, 64, 0, 45, 32},
    // enemy bullets and launched shots, rockets, electrode bolts
    {"graphics/baddiebullet.bmp", 26, 7, 0, 21, 3.5f},
    {"graphics/rocket.bmp", 15, 28, 90, 7.5f, 3.5f},
    {"graphics/zap.bmp", 20, 13, 0, 17.5f, 6.5f},
    {"graphics/zap2.bmp", 20, 13, 0, 17.5f, 6.5f},
    // the grunts and wobblers (and the aimed spawnlings, grunt2)
    {"graphics/grunt2.bmp", 20, 22, -90, 10, 18},
    {"graphics/grunt5.bmp", 25, 25, -90, 12.5f, 20},
    {"graphics/grunt9.bmp", 24, 23, -90, 12, 16.5f},
    {"graphics/grunt11.bmp", 29, 26, -90, 14.5f, 21},
    {"graphics/grunt12.bmp", 100, 94, -90, 50, 82},
    {"graphics/grunt14.bmp", 50, 55, -90, 25, 47},
    {"graphics/launcher.bmp", 33, 32, -90, 16.5f, 26},
    // the homing kinds
    {"graphics/grunt8.bmp", 49, 67, -90, 24.5f, 52},
    {"graphics/grunt3.bmp", 41, 38, -90, 20.5f, 34.5f},
    {"graphics/grunt4.bmp", 25, 23, -90, 12.5f, 20},
    {"graphics/invlauncher.bmp", 16, 25, -90, 8, 20.5f},
    {"graphics/Threeway.bmp", 32, 40, -90, 16, 35},
    {"graphics/electrode1.bmp", 60, 21, -90, 30, 17.5f},
    {"graphics/electrode2.bmp", 60, 21, -90, 30, 17.5f},
    {"graphics/orbiter2.bmp", 17, 28, -90, 8.5f, 24},
    {"graphics/triplering.bmp", 31, 39, -90, 15.5f, 35},
    // the Spreader flies along its turning heading, the fan ahead
    {"graphics/spreader.bmp", 19, 16, -90, 9.5f, 13},
    // the crawlers face into the field along their facing (not minus 90)
    {"graphics/crawler1.bmp", 20, 30, 0, 16.5f, 15},
    {"graphics/crawler2.bmp", 20, 30, 0, 16.5f, 15},
    {"graphics/lasercrawler1.bmp", 20, 30, 0, 17, 15},
    {"graphics/lasercrawler2.bmp", 20, 30, 0, 17, 15},
    // the TwinBoss faces the bottom centre of the screen
    {"graphics/49boss.bmp", 78, 100, -90, 39, 91},
    // a rescuable floats head first toward its target
    {"graphics/rescuable.bmp", 17, 31, -90, 8.5f, 27},
};

// The entry of a resource name, or nullptr.
inline const HeadingPicture* findHeadingPicture(const char* name) {
  for (const HeadingPicture& p : kHeadingPictures)
    if (std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}

}  // namespace art
