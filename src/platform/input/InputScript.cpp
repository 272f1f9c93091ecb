#include "platform/input/InputScript.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/DataError.h"
#include "platform/render/Screen.h"

namespace grondel {
namespace {

/// What an error message shows of a word of the file: enough to find it, never a whole huge line.
constexpr size_t MAX_ECHOED = 40;

std::string Echo(const std::string& word) {
  if (word.size() <= MAX_ECHOED) return word;
  return word.substr(0, MAX_ECHOED) + "... (" + std::to_string(word.size()) + " characters)";
}

// Never returns, so the parser can call it in any branch and carry on below as if the input were
// valid.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& reason) {
  throw DataError(file, "line " + std::to_string(line), reason);
}

/// A whole number of digits only that fits `T`; false for anything else (a sign, a fraction, too many digits).
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && at == end;
}

/// A size of the screen, as the window's (--window) may be.
bool ParseSide(std::istringstream& words, int& side) {
  std::string word;
  return (words >> word) && ParseWhole(word, side) && side >= Screen::MIN_SIDE && side <= Screen::MAX_SIDE;
}

std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(v));
  return buffer;
}

std::string SizeExpected(const char* what) {
  return std::string("expected \"") + what + " WIDTH HEIGHT\" of " + std::to_string(Screen::MIN_SIDE) + " to " +
         std::to_string(Screen::MAX_SIDE) + " pixels each";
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
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "screen") {
      if (!ParseSide(words, script.screenWidth) || !ParseSide(words, script.screenHeight)) {
        Fail(file, number, SizeExpected("screen"));
      }
      continue;
    }
    long frame = 0;
    if (!ParseWhole(first, frame)) {
      Fail(file, number, "expected a frame number from 0 to " + std::to_string(std::numeric_limits<long>::max()) +
                             ", got \"" + Echo(first) + "\"");
    }
    if (frame < lastFrame) Fail(file, number, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
    lastFrame = frame;
    std::string kind;
    words >> kind;
    InputEvent e;
    if (kind == "key") {
      std::string action, name;
      words >> action >> name;
      const Key key = KeyFromName(name);
      if (key == Key::None) Fail(file, number, "unknown key \"" + Echo(name) + "\"");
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
      if (!ParseSide(words, w) || !ParseSide(words, h)) Fail(file, number, SizeExpected("resize"));
      e = InputEvent::Resize(w, h);
    } else {
      Fail(file, number, "unknown event \"" + Echo(kind) + "\" (key, touch, pause, resume, quit, resize)");
    }
    std::string rest;
    if (words >> rest) Fail(file, number, "unexpected \"" + Echo(rest) + "\" at the end of the line");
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
