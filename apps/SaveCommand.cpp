/*
 * Turns a save file into JSON and JSON back into a save file, so a save can be inspected, edited
 * as text and written again. show goes from file to standard output, make from standard input to
 * file. Both report failures on standard error and return 1, which the callbacks store as the exit
 * code.
 */
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "apps/Commands.h"
#include "game/progress/SaveFile.h"
#include "game/progress/SaveJson.h"
#include "platform/app/Device.h"

namespace party::cli {
namespace {

// Far more than any save's JSON; a bound on what is read from standard input.
constexpr std::size_t kMaxJsonBytes = 1 << 20;

// An explicit path is taken as given; the data folder matters only when no file was named.
std::filesystem::path saveFile(const std::string& file, const Common& common) {
  return file.empty() ? defaultDataDir(common.dataDir) / "salvataggio" : std::filesystem::path(file);
}

int show(const std::filesystem::path& path) {
  Result<DatiSalvataggio> record = readSaveFile(path);
  if (!record) {
    std::fprintf(stderr, "not a usable save file: %s\n", record.error().c_str());
    return 1;
  }
  std::printf("%s\n", saveToJson(record.value()).c_str());
  return 0;
}

int make(const std::filesystem::path& path) {
  std::string text;
  char chunk[4096];
  // The last block is usually short, which makes read fail although gcount still holds its bytes.
  // An input of 5000 bytes is taken as 4096, then 904, and the loop ends at a count of 0.
  while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
    // Checked after each block, so text never exceeds the limit by more than one block. Exactly
    // the limit is still accepted.
    if (text.size() > kMaxJsonBytes) {
      std::fprintf(stderr, "cannot make a save file: the input is larger than %zu bytes\n", kMaxJsonBytes);
      return 1;
    }
  }
  // Parsed in full before the file is written, so bad JSON leaves an existing save as it was.
  Result<DatiSalvataggio> record = saveFromJson(text);
  if (!record) {
    std::fprintf(stderr, "cannot make a save file: %s\n", record.error().c_str());
    return 1;
  }
  if (Status written = writeSaveFile(path, record.value()); !written) {
    std::fprintf(stderr, "cannot make a save file: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void addSave(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("save", "Inspect or repair a save file");
  // Exactly one action must be given, which is why both can bind their FILE to the same string.
  sub->require_subcommand(1);
  // The FILE of whichever action runs; the callbacks outlive this function.
  auto file = std::make_shared<std::string>();
  auto* showCmd = sub->add_subcommand("show", "Print a save file's members as one JSON object");
  showCmd->add_option("FILE", *file, "The save file (default: salvataggio in the data folder)");
  addDataDir(*showCmd, common);
  showCmd->callback([file, &common] { common.exitCode = show(saveFile(*file, common)); });
  auto* makeCmd = sub->add_subcommand("make", "Write a save file from a JSON object on standard input");
  makeCmd->add_option("FILE", *file, "The save file (default: salvataggio in the data folder)");
  addDataDir(*makeCmd, common);
  makeCmd->callback([file, &common] { common.exitCode = make(saveFile(*file, common)); });
}

}  // namespace party::cli
