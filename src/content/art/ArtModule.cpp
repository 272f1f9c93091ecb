// Plugs the art pipeline into the program: at start-up every recipe is turned into sprites and clips
// (before the animation files are read, which use them); `--art-sheet FILE` writes the contact sheet
// instead of running the game.

#include <CLI/CLI.hpp>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ContactSheet.h"
#include "content/art/InterfaceArt.h"
#include "content/art/MenuArt.h"
#include "content/art/RecipeFile.h"
#include "content/art/WindowIcon.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/DataRoot.h"
#include "platform/files/ImageFile.h"
#include "platform/render/RenderDevice.h"

namespace grondel::art {
namespace {

class ArtModule : public AppModule {
 public:
  ArtModule() { AppModule::Register(this); }

  /// After input, before drawing and well before the animation files (300).
  int Order() const override { return 50; }

  void AddOptions(CLI::App& cli, AppOptions& /*options*/) override {
    cli.add_option("--art-sheet", sheetPath_, "write a PNG contact sheet of every sprite and animation, then quit");
    cli.add_option("--write-icon", iconPath_, "write the program's icon as a PNG (for a desktop file), then quit");
    cli.add_option("--icon-size", iconSize_, "the side of the icon --write-icon writes, in pixels: a multiple of 32")
        ->check(CLI::Range(32, 1024));
    cli.add_flag("--icon-maskable", iconMaskable_,
                 "with --write-icon: the form a phone crops to a circle (the picture in the middle, on the "
                 "backdrop's colour to the edges)")
        ->needs("--write-icon");
    cli.add_option("--write-sprite", spriteOutput_, "write the sprite NAME as the PNG FILE, then quit")
        ->type_name("NAME FILE")
        ->expected(2);
    cli.add_option("--sprite-scale", spriteScale_, "each pixel of --write-sprite made N x N")->check(CLI::Range(1, 64));
  }

  bool RunInsteadOfGame(const AppOptions& /*options*/, int& exitCode) override {
    if (!iconPath_.empty()) return WriteIcon(exitCode);
    if (!spriteOutput_.empty()) return WriteSprite(exitCode);
    if (sheetPath_.empty()) return false;
    try {
      const auto start = std::chrono::steady_clock::now();
      const ArtSet set = ArtLibrary::Generate();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      const RgbaImage sheet = ContactSheet::Compose(set, LoadRecipe<SheetRecipe>(ContactSheet::RECIPE_FILE));
      if (!WritePng(sheetPath_, sheet.width, sheet.height, sheet.pixels)) {
        exitCode = 1;
        return true;
      }
      Log::Info("art: ", set.sprites.size(), " sprites and ", set.clips.size(), " clips generated in ", ms, " ms; sheet ",
                sheet.width, " x ", sheet.height, " written to ", sheetPath_);
      exitCode = 0;
    } catch (const DataError& e) {
      Log::Error(e.what());
      exitCode = 2;
    }
    return true;
  }

  /// The interface pieces at once (the loading screen shows them); everything else behind it.
  void Install(Engine& /*engine*/, const AppOptions& /*options*/) override {
    ArtSet early;
    early.master = Palette::Load(ArtLibrary::MASTER_PALETTE_FILE);
    InterfaceArt::Generate(early);
    ArtAssets::RegisterPlainSprites(early, "Interface/Atlas");
    earlyNames_.clear();
    for (const SpriteArt& s : early.sprites) earlyNames_.insert(s.name);
  }

  float PrepareShare() const override { return 0.1f; }

  void Prepare(const AppOptions& /*options*/) override {
    const auto start = std::chrono::steady_clock::now();
    set_ = ArtLibrary::Generate();
    std::erase_if(set_.sprites, [this](const SpriteArt& s) { return earlyNames_.count(s.name) > 0; });
    ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  /// One family of art (the hero, the enemies, the world, ...) at a time.
  float PrepareStep(const AppOptions& /*options*/) override {
    const auto start = std::chrono::steady_clock::now();
    if (step_ == 0) {
      set_ = {};
      ms_ = 0.0;
    }
    ArtLibrary::GenerateStep(set_, step_++);
    if (step_ == ArtLibrary::GENERATION_STEPS) {
      std::erase_if(set_.sprites, [this](const SpriteArt& s) { return earlyNames_.count(s.name) > 0; });
      step_ = 0;
    }
    ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return step_ == 0 ? 1.0f : static_cast<float>(step_) / ArtLibrary::GENERATION_STEPS;
  }

  void Publish(Engine& /*engine*/, const AppOptions& /*options*/) override {
    ArtAssets::Register(set_);
    const RgbaImage icon = WindowIcon::Make(set_);
    if (RenderDevice* device = RenderDevice::Current()) device->SetWindowIcon(icon.width, icon.height, icon.pixels);
    Log::Info("art: ", set_.sprites.size() + earlyNames_.size(), " sprites and ", set_.clips.size(), " clips made in ", ms_,
              " ms");
    set_ = {};
  }

 private:
  bool WriteIcon(int& exitCode) const {
    try {
      const ArtSet set = ArtLibrary::Generate();
      const SpriteArt* sprite = set.FindSprite(WindowIcon::SPRITE);
      if (!sprite) throw DataError(DataPath(MenuArt::FILE), "/sprites", std::string("no sprite \"") + WindowIcon::SPRITE + "\"");
      int scale = WindowIcon::SCALE;
      if (iconSize_ != 0) {
        const int side = sprite->image.Width();
        if (side <= 0 || iconSize_ % side != 0 || sprite->image.Height() != side) {
          Log::Error("--icon-size: the icon is drawn ", side, " pixels a side, so its size is a multiple of ", side, ", not ",
                     iconSize_);
          exitCode = 1;
          return true;
        }
        scale = iconSize_ / side;
      }
      const int maskableSide = iconSize_ != 0 ? iconSize_ : sprite->image.Width() * WindowIcon::SCALE;
      if (iconMaskable_ && WindowIcon::MaskableScale(set, maskableSide) == 0) {
        Log::Error("--icon-maskable: an icon of ", maskableSide, " pixels has no room for the ", sprite->image.Width(),
                   " x ", sprite->image.Height(), " picture inside its safe zone (a circle of ",
                   static_cast<int>(WindowIcon::SAFE_ZONE * 100), " % of the side round the centre)");
        exitCode = 1;
        return true;
      }
      const RgbaImage icon = iconMaskable_ ? WindowIcon::Maskable(set, maskableSide) : WindowIcon::Make(set, scale);
      exitCode = WritePng(iconPath_, icon.width, icon.height, icon.pixels) ? 0 : 1;
      if (exitCode == 0) {
        Log::Info("art: ", iconMaskable_ ? "maskable icon " : "icon ", icon.width, " x ", icon.height, " written to ",
                  iconPath_);
      }
    } catch (const DataError& e) {
      Log::Error(e.what());
      exitCode = 2;
    }
    return true;
  }

  /// A sprite of the recipes as a picture of its own (the web page's "turn your phone" picture).
  bool WriteSprite(int& exitCode) const {
    try {
      const std::string& name = spriteOutput_[0];
      const std::string& path = spriteOutput_[1];
      const RgbaImage image = WindowIcon::Scaled(ArtLibrary::Generate(), name, spriteScale_);
      if (image.width == 0) {
        Log::Error("--write-sprite: no sprite \"", name, "\" in the art recipes");
        exitCode = 1;
        return true;
      }
      exitCode = WritePng(path, image.width, image.height, image.pixels) ? 0 : 1;
      if (exitCode == 0) Log::Info("art: ", name, " ", image.width, " x ", image.height, " written to ", path);
    } catch (const DataError& e) {
      Log::Error(e.what());
      exitCode = 2;
    }
    return true;
  }

  std::string sheetPath_;
  std::string iconPath_;
  int iconSize_ = 0;  // 0: the window icon's own scale
  bool iconMaskable_ = false;
  std::vector<std::string> spriteOutput_;
  int spriteScale_ = 1;
  std::set<std::string> earlyNames_;
  ArtSet set_;
  double ms_ = 0.0;
  int step_ = 0;  // the next step of the art made in pieces
};

ArtModule module;

}  // namespace
}  // namespace grondel::art
