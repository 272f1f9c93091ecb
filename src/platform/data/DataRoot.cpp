#include "platform/data/DataRoot.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace grondel {
namespace {

std::mutex rootMutex;
std::string root;

std::string DefaultRoot() {
  // Beside the program (a build tree), then where `cmake --install` puts it (bin/ and share/grondel/data
  // under one prefix), then the source tree the build came from.
  if (char* base = SDL_GetBasePath()) {
    const std::string folder = base;
    SDL_free(base);
    for (const char* relative : {"data", "../share/grondel/data"}) {
      std::error_code ec;
      const std::filesystem::path candidate = std::filesystem::path(folder + relative).lexically_normal();
      if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
    }
  }
#ifdef GRONDEL_SOURCE_DIR
  return std::string(GRONDEL_SOURCE_DIR) + "/data";
#else
  return "data";
#endif
}

}  // namespace

std::string DataRoot() {
  std::lock_guard lock(rootMutex);
  if (root.empty()) root = DefaultRoot();
  return root;
}

void SetDataRoot(std::string folder) {
  std::lock_guard lock(rootMutex);
  root = std::move(folder);
}

std::string DataPath(const std::string& relative) { return DataRoot() + "/" + relative; }

std::string EscapePointerToken(const std::string& key) {
  std::string token;
  for (const char c : key) {
    if (c == '~') token += "~0";
    else if (c == '/') token += "~1";
    else token += c;
  }
  return token;
}

namespace {

/// Builds the document as the ordinary parser does, and stops at too deep a nesting. The stack of open
/// containers gives the JSON pointer of the culprit. (nlohmann's callback parser would do the same, but
/// it scans each closed container's parent again, which makes long arrays quadratic.)
class DepthLimitedBuilder {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

  DepthLimitedBuilder(Json& result, const std::string& file) : dom_(result, true), file_(file) {}

  std::string Pointer() const {
    std::string p;
    for (const Open& o : open_) p += "/" + (o.isArray ? std::to_string(o.index) : EscapePointerToken(o.key));
    return p;
  }

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(std::size_t n) { return Start(false) && dom_.start_object(n); }
  bool key(Json::string_t& v) {
    open_.back().key = v;
    return dom_.key(v);
  }
  bool end_object() {
    open_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Start(true) && dom_.start_array(n); }
  bool end_array() {
    open_.pop_back();
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    return dom_.parse_error(position, token, e);
  }

 private:
  struct Open {
    bool isArray = false;
    long index = -1;  // of the current element, in an array
    std::string key;  // of the current member, in an object
  };

  bool Value() {
    if (!open_.empty() && open_.back().isArray) ++open_.back().index;
    return true;
  }
  bool Start(bool isArray) {
    Value();
    if (open_.size() >= MAX_JSON_DEPTH) {
      throw DataError(file_, Pointer(), "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
    }
    open_.push_back({isArray, -1, {}});
    return true;
  }

  Dom dom_;
  const std::string& file_;
  std::vector<Open> open_;
};

}  // namespace

Json ParseJson(const std::string& text, const std::string& file) {
  // The loaders walk arrays and objects recursively, so nesting is limited while parsing, before any of
  // them sees the document.
  Json result;
  DepthLimitedBuilder builder(result, file);
  try {
    Json::sax_parse(text, &builder, Json::input_format_t::json, true, true);
  } catch (const Json::parse_error& e) {
    throw DataError(file, builder.Pointer(), std::string("not valid JSON: ") + e.what());
  } catch (const Json::exception& e) {
    // A number beyond every type (1e400) and the like.
    throw DataError(file, builder.Pointer(), std::string("not usable JSON: ") + e.what());
  }
  return result;
}

Json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path, "", "cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DataError(path, "", "cannot read the file");
  return ParseJson(text.str(), path);
}

}  // namespace grondel
