/*
 * Turns the scene XML into the list of objects each scene holds, and answers where an object
 * stands and whether a scene holds it. Loading reads the whole file into a string, then walks its
 * object elements and their place children, with one parser for both kinds of scene list. A broken
 * entry costs only itself: it is reported and the walk goes on.
 */
#include "shell/scene_table.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/xml.h"

namespace shell {

bool parse_scene_list(const std::string& text, std::bitset<kScenes + 1>* out) {
  // Scenes gather in a local set, so a list that fails halfway leaves the caller's set untouched.
  std::bitset<kScenes + 1> set;
  std::stringstream ss(text);
  std::string part;
  bool any = false;
  while (std::getline(ss, part, ',')) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    // The number of fields read tells the forms apart: "15" gives 1, "2-11" gives 3, and "2-11x"
    // gives 4 because extra catches the stray character. An empty part, as in "2,,5", gives
    // neither 1 nor 3 and fails the list.
    int n = std::sscanf(part.c_str(), " %d %c %d %c", &a, &dash, &b, &extra);
    if (n == 1) {
      b = a;
    } else if (!(n == 3 && dash == '-')) {
      return false;
    }
    // With a <= b required, these two bounds keep both ends within 1 to kScenes, so the loop below
    // stays inside the bitset.
    if (a < 1 || b > kScenes || a > b) return false;
    for (int s = a; s <= b; ++s) set.set(size_t(s));
    any = true;
  }
  if (!any) return false;
  *out = set;
  return true;
}

bool SceneTable::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "scenes: cannot read %s\n", path.c_str());
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return loadText(buf.str(), path);
}

bool SceneTable::loadText(const std::string& xml, const std::string& source) {
  platform::XmlDocument doc;
  if (!doc.parse(xml)) {
    std::fprintf(stderr, "scenes: %s is not well-formed\n", source.c_str());
    return false;
  }
  // Objects are appended in document order, after those already in the table; a second load adds
  // to the first.
  for (const auto& node : doc.root().children("object")) {
    SceneObject o;
    o.name = node.attr("name");
    o.class_name = node.attr("class");
    std::string list = node.attr("scenes");
    if (o.name.empty() || o.class_name.empty() || !parse_scene_list(list, &o.scenes)) {
      std::fprintf(stderr, "scenes: %s: object at offset %ld needs name, class and scenes (got \"%s\")\n",
                   source.c_str(), long(node.offset()), list.c_str());
      continue;
    }
    o.x = std::atof(node.attr("x", "0").c_str());
    o.y = std::atof(node.attr("y", "0").c_str());
    o.visible = node.attr("visible", "1") != "0";
    for (const auto& at : node.children("place")) {
      ScenePlace p;
      if (!parse_scene_list(at.attr("scenes"), &p.scenes)) {
        std::fprintf(stderr, "scenes: %s: a place of %s at offset %ld needs scenes (got \"%s\")\n", source.c_str(),
                     o.name.c_str(), long(at.offset()), at.attr("scenes").c_str());
        continue;
      }
      p.x = std::atof(at.attr("x", "0").c_str());
      p.y = std::atof(at.attr("y", "0").c_str());
      o.places.push_back(p);
    }
    objects.push_back(std::move(o));
  }
  return true;
}

void SceneObject::placeOn(int n, double* px, double* py) const {
  *px = x;
  *py = y;
  // The loop runs to the end, so when two places name the same scene the later one wins. The range
  // check comes first because test() throws for a position beyond the bitset.
  for (const auto& p : places)
    if (n >= 1 && n <= kScenes && p.scenes.test(size_t(n))) {
      *px = p.x;
      *py = p.y;
    }
}

bool SceneTable::holds(int scene, const std::string& name) const {
  if (scene < 1 || scene > kScenes) return false;
  for (const auto& o : objects)
    if (o.name == name && o.scenes.test(size_t(scene))) return true;
  return false;
}

}  // namespace shell
