#pragma once

namespace grondel {

class Entity;
class GameController;

/// The jump and attack hints of a run: shown at its start until the player has jumped or attacked often
/// enough (`jumpsToCompleteTutorial`, `attacksToCompleteTutorial`, counted down in place), their
/// completion kept in the save record. The jump hint shows only once the jump can be bought
/// (`GameState::showJumpTutorial`). A part of GameController, whose designer fields it reads.
class RunTutorials {
 public:
  explicit RunTutorials(GameController& game) : game_(game) {}
  RunTutorials(const RunTutorials&) = delete;
  RunTutorials& operator=(const RunTutorials&) = delete;

  /// At the start of each run: which hints show.
  void SetupTutorials();
  /// A jump or an attack that the running hero accepted: one step of its hint.
  void OnJump();
  void OnAttack();
  /// Game over: a hint still showing is hidden, its tutorial not completed.
  void HideActiveTutorials();

 private:
  /// One step of a tutorial; the flags and the count are the caller's fields, updated in place.
  static void UpdateTutorial(bool& isTutorialActive, int& stepsLeft, Entity* panel, bool& isTutorialCompleted);

  GameController& game_;
  bool jumpTutorialActive_ = false;
  bool attackTutorialActive_ = false;
};

}  // namespace grondel
