#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace party {
namespace {

namespace fs = std::filesystem;

// The source tree in layers, bottom up: a file includes its own folder and lower layers, never a
// higher one or a neighbour of its own rank, so the include graph has no circle. docs/architecture.md
// draws the same table.
const std::map<std::string, int> kTrees = {{"platform", 0}, {"game", 1}, {"server", 1}, {"content", 2}, {"apps", 3}};
// Inside game/ and content/, by rank; folders of one rank stand side by side.
const std::map<std::string, int> kFolders = {{"game/progress", 0},   {"game/services", 1},   {"game/match", 2},
                                             {"game/characters", 3}, {"game/menus", 3},      {"game/minigames", 4},
                                             {"content/art", 0},     {"content/cues", 0},    {"content/objects", 1}, {"content/levels", 2},
                                             {"content/screens", 3}, {"content/client", 4},  {"content/replay", 5},
                                             {"content/sim", 6}};

// All of platform/ that the servers share with the game.
const std::set<std::string> kServerShares = {"platform/base", "platform/net/wire"};

std::vector<std::string> parts(const std::string& path) {
  std::vector<std::string> out;
  for (const auto& p : fs::path(path)) out.push_back(p.string());
  return out;
}

// The layered folder of a path: game/ and content/ by their first subfolder, which the table must
// list (a file straight in them, or in a new folder, has no layer yet), the rest by their tree.
std::optional<std::string> folderOf(const std::string& path) {
  const std::vector<std::string> p = parts(path);
  if (p.size() < 2 || !kTrees.contains(p[0])) return std::nullopt;
  if (p[0] != "game" && p[0] != "content") return p[0];
  if (p.size() < 3 || !kFolders.contains(p[0] + "/" + p[1])) return std::nullopt;
  return p[0] + "/" + p[1];
}

// Why file may not include header, or nothing when it may. Headers outside the layered trees
// (the standard library, third parties) are always fine.
std::optional<std::string> refusal(const std::string& file, const std::string& header) {
  const std::string tree = parts(header).front();
  if (!kTrees.contains(tree)) return std::nullopt;
  const auto from = folderOf(file), to = folderOf(header);
  if (!from) return file + " lies in no layer";
  if (!to) return header + " lies in no layer";
  const std::string fromTree = parts(*from).front();
  if (fromTree != tree) {
    if (kTrees.at(tree) >= kTrees.at(fromTree)) return fromTree + "/ may not include " + tree + "/";
    if (fromTree == "server" && !kServerShares.contains(fs::path(header).parent_path().generic_string()))
      return "server/ shares only the base and the wire format with the game";
    return std::nullopt;
  }
  if (*from == *to || !kFolders.contains(*from) || kFolders.at(*to) < kFolders.at(*from)) return std::nullopt;
  return *from + " may not include " + *to;
}

TEST(Layers, AFileIncludesItsOwnFolderAndLowerLayersOnly) {
  struct Case {
    const char* file;
    const char* header;
    bool allowed;
  };
  const Case cases[] = {
      {"content/objects/Crown.cpp", "content/objects/NetworkedObjects.h", true},
      {"content/objects/Crown.cpp", "content/art/SkinFigure.h", true},
      {"content/objects/Crown.cpp", "content/screens/UiBuild.h", false},
      {"content/levels/Level2Paint.cpp", "content/objects/SlotMarks.h", true},
      {"content/objects/Avatars.cpp", "content/levels/Levels.h", false},
      {"content/client/GameScene.cpp", "content/screens/MenuUi.h", true},
      {"content/replay/ReplaySession.h", "content/client/GameClient.h", true},
      {"content/replay/ReplaySession.h", "content/sim/Simulation.h", false},
      {"content/sim/Simulation.cpp", "content/replay/ClientRecording.h", true},
      {"content/Loose.cpp", "content/art/Palette.h", false},
      {"content/client/GameClient.cpp", "content/Loose.h", false},
      {"content/newfolder/Thing.cpp", "content/art/Palette.h", false},
      {"game/menus/AnimazioneUI.cpp", "game/match/Multiplayer.h", true},
      {"game/match/MultiplayerRoundEnd.cpp", "game/menus/AnimazioneUI.h", false},
      {"game/menus/AnimazioneUI.cpp", "game/characters/Pg.h", false},
      {"game/minigames/Corona.cpp", "game/characters/Pg.h", true},
      {"game/match/Multiplayer.h", "platform/scene/Component.h", true},
      {"platform/scene/Scene.cpp", "game/match/Multiplayer.h", false},
      {"game/match/Multiplayer.h", "content/client/GameClient.h", false},
      {"game/match/Multiplayer.h", "server/rooms/Room.h", false},
      {"server/rooms/Room.cpp", "game/match/Multiplayer.h", false},
      {"server/rooms/Room.cpp", "platform/net/wire/Wire.h", true},
      {"server/rooms/Room.cpp", "platform/net/NetClient.h", false},
      {"content/sim/Simulation.h", "apps/wiring/InMemoryRooms.h", false},
      {"apps/wiring/InMemoryRooms.h", "content/sim/Simulation.h", true},
      {"apps/SimCommand.cpp", "apps/wiring/InMemoryRooms.h", true},
      {"content/art/Music.cpp", "gtest/gtest.h", true},
  };
  for (const Case& c : cases) {
    const auto why = refusal(c.file, c.header);
    EXPECT_EQ(!why.has_value(), c.allowed) << c.file << " -> " << c.header << ": " << why.value_or("allowed");
  }
}

TEST(Layers, NoSourceFileIncludesAHigherLayer) {
  const fs::path root = PARTY_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
  std::vector<std::string> found;
  int files = 0;
  for (const auto& [tree, rank] : kTrees) {
    for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      ++files;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, include))
          if (const auto why = refusal(file, m[1].str()))
            found.push_back(file + " includes " + m[1].str() + ": " + *why);
    }
  }
  EXPECT_GT(files, 100) << "the scan found the sources under " << root;
  std::string list;
  for (const auto& f : found) list += "\n  " + f;
  EXPECT_TRUE(found.empty()) << found.size() << " includes against the layers:" << list;
}

// The owner's decisions read and give the match state alone: nothing they include, however
// deep, reaches the interface, the scene or the controller, so a game without a window runs them.
TEST(Layers, TheOwnersDecisionsReachNoInterfaceOrScene) {
  const fs::path root = PARTY_SOURCE_DIR;
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const std::regex window(R"(^(platform/(ui|scene|render|audio|input|app|animation)/|game/match/(Multiplayer|MatchInterface|LevelParts)\.h))");
  std::set<std::string> seen;
  std::vector<std::string> todo{"game/match/OwnerDecisions.h", "game/match/OwnerDecisions.cpp"}, found;
  while (!todo.empty()) {
    const std::string file = todo.back();
    todo.pop_back();
    if (!seen.insert(file).second) continue;
    std::ifstream in(root / file);
    ASSERT_TRUE(in) << file;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      if (!std::regex_search(line, m, include)) continue;
      if (std::regex_search(m[1].str(), window)) found.push_back(file + " includes " + m[1].str());
      todo.push_back(m[1].str());
    }
  }
  EXPECT_GT(seen.size(), 3u) << "the scan followed the includes";
  std::string list;
  for (const auto& f : found) list += "\n  " + f;
  EXPECT_TRUE(found.empty()) << list;
}

}  // namespace
}  // namespace party
