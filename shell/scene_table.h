// Which root children each of the 19 scenes holds, in drawing order: drawn
// content, read from assets/scenes.xml. An object named on several scenes is
// one object that keeps its state while the game moves between them; its
// <place scenes="..." x y/> children move it on the scenes they name (a
// message banner stands clear of each scene's buttons).
#pragma once

#include <bitset>
#include <string>
#include <vector>

namespace shell {

inline constexpr int kScenes = 19;

// Where an object that several scenes hold stands on some of them.
struct ScenePlace {
  std::bitset<kScenes + 1> scenes;
  double x = 0, y = 0;
};

struct SceneObject {
  std::string name;                 // instance name on the root
  std::string class_name;           // symbol class
  std::bitset<kScenes + 1> scenes;  // bit n: held by scene n
  double x = 0, y = 0;              // where it stands, unless a place names the scene
  bool visible = true;              // when it is created
  std::vector<ScenePlace> places;

  // Its position on scene n.
  void placeOn(int n, double* px, double* py) const;
};

struct SceneTable {
  std::vector<SceneObject> objects;

  // False, with a message naming the file and the fault, when the file is
  // unreadable; broken entries are reported and skipped.
  bool load(const std::string& path);
  bool loadText(const std::string& xml, const std::string& source);
  bool holds(int scene, const std::string& name) const;
};

// "2-11,15" into a set of scenes; false on anything else.
bool parse_scene_list(const std::string& text, std::bitset<kScenes + 1>* out);

}  // namespace shell
