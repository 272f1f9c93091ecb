#pragma once

namespace grondel {

/// What the enemies ask of the game that runs their scene, which lives in a folder above them: the game
/// implements Game and sets itself here for its life. Without one (a test, a scene without a run) no
/// run is ever over.
struct EnemyLinks {
  class Game {
   public:
    /// The run has ended (game over or victory) and its restart has not begun.
    virtual bool IsGameOver() const = 0;

   protected:
    ~Game() = default;
  };

  static void SetGame(const Game* game) { game_ = game; }
  static const Game* GetGame() { return game_; }
  static bool IsGameOver() { return game_ && game_->IsGameOver(); }

 private:
  static inline const Game* game_ = nullptr;
};

}  // namespace grondel
