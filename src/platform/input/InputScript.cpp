/*
 * Turns the text of scripted input into a list of events and turns single events back into lines.
 * Loading checks that the path can be read, takes in the whole file and passes it to the parser,
 * which works line by line and throws at the first line it does not accept. A caller therefore
 * gets a complete script or an exception. The formatter writes the same syntax, so a recorded
 * session can be parsed again.
 */
#include "platform/input/InputScript.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/DataError.h"

namespace grondel {
namespace {

// Never returns, so the parser can call it in any branch and carry on below as if the input were
// valid.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& reason) {
  throw DataError(file, "line " + std::to_string(line), reason);
}

std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(v));
  return buffer;
}

}  // namespace

InputScript InputScript::Load(const std::string& path) {
  // A directory would open and read as an empty script, a FIFO would block: only a regular file will do.
  std::error_code ec;
  // The error code keeps this call from throwing. A missing file passes the check below and is
  // reported when opening it fails.
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw DataError(path, "", "cannot open the input file: not a regular file");
  }
  std::ifstream in(path);
  if (!in) throw DataError(path, "", "cannot open the input file");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& file) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  long lastFrame = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Cuts the line at the first hash, so a comment may also follow an event. The line was counted
    // before this, which keeps the numbers in errors right.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "screen") {
      if (!(words >> script.screenWidth >> script.screenHeight) || script.screenWidth <= 0 || script.screenHeight <= 0) {
        Fail(file, number, "expected \"screen WIDTH HEIGHT\"");
      }
      continue;
    }
    char* end = nullptr;
    const long frame = std::strtol(first.c_str(), &end, 10);
    // strtol leaves end at the first character it cannot use, so "12x" stops at the x and is
    // refused, as is "-1".
    if (!end || *end != '\0' || frame < 0) Fail(file, number, "expected a frame number, got \"" + first + "\"");
    // Equal frames are accepted, and events of one frame stay in file order.
    if (frame < lastFrame) Fail(file, number, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
    lastFrame = frame;
    std::string kind;
    words >> kind;
    InputEvent e;
    if (kind == "key") {
      std::string action, name;
      words >> action >> name;
      const Key key = KeyFromName(name);
      // A missing name arrives here as an empty string, which also maps to Key::None.
      if (key == Key::None) Fail(file, number, "unknown key \"" + name + "\"");
      if (action == "down") {
        e = InputEvent::KeyDown(key);
      } else if (action == "up") {
        e = InputEvent::KeyUp(key);
      } else {
        Fail(file, number, "expected \"key down NAME\" or \"key up NAME\"");
      }
    } else if (kind == "touch") {
      std::string action;
      int id = 0;
      float x = 0, y = 0;
      if (!(words >> action >> id >> x >> y)) Fail(file, number, "expected \"touch down|move|up ID X Y\"");
      if (action == "down") {
        e = InputEvent::TouchDown(id, {x, y});
      } else if (action == "move") {
        e = InputEvent::TouchMove(id, {x, y});
      } else if (action == "up") {
        e = InputEvent::TouchUp(id, {x, y});
      } else {
        Fail(file, number, "expected \"touch down|move|up ID X Y\"");
      }
    } else if (kind == "pause") {
      e = InputEvent::Pause();
    } else if (kind == "resume") {
      e = InputEvent::Resume();
    } else if (kind == "quit") {
      e = InputEvent::Quit();
    } else if (kind == "resize") {
      int w = 0, h = 0;
      if (!(words >> w >> h) || w <= 0 || h <= 0) Fail(file, number, "expected \"resize WIDTH HEIGHT\"");
      e = InputEvent::Resize(w, h);
    } else {
      Fail(file, number, "unknown event \"" + kind + "\" (key, touch, pause, resume, quit, resize)");
    }
    // The branches above have taken the words they need, so anything left is a mistake: "30 pause
    // now" fails on "now".
    std::string rest;
    if (words >> rest) Fail(file, number, "unexpected \"" + rest + "\" at the end of the line");
    script.events.push_back({frame, e});
  }
  return script;
}

// The inverse of Parse for one event: frame 20 with touch 0 going down at (300.5, 200) gives "20
// touch down 0 300.5 200".
std::string InputScript::Format(long frame, const InputEvent& e) {
  std::string s = std::to_string(frame) + " ";
  switch (e.kind) {
    case InputEvent::Kind::KeyDown: return s + "key down " + std::string(KeyName(e.key));
    case InputEvent::Kind::KeyUp: return s + "key up " + std::string(KeyName(e.key));
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
    case InputEvent::Kind::TouchUp: {
      const char* action = e.kind == InputEvent::Kind::TouchDown ? "down" : e.kind == InputEvent::Kind::TouchMove ? "move" : "up";
      return s + "touch " + action + " " + std::to_string(e.touchId) + " " + Number(e.position.x) + " " +
             Number(e.position.y);
    }
    case InputEvent::Kind::Pause: return s + "pause";
    case InputEvent::Kind::Resume: return s + "resume";
    case InputEvent::Kind::Quit: return s + "quit";
    case InputEvent::Kind::Resize: return s + "resize " + std::to_string(e.width) + " " + std::to_string(e.height);
  }
  return s;
}

}  // namespace grondel
