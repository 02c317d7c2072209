// The scripted user: the host's and the tests' implementation of the user
// seam (UserInterface), which plays a list of actions and records a
// transcript of everything the run showed. The library never needs it: it
// talks to whatever user the thread has (platform/runtime/window.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/window.h"

namespace tolv {

// One entry of what the user was shown.
struct TranscriptEntry {
  enum class Kind { Window, Message, Clipboard, Shell, Stop, File, Pick, Report };
  Kind kind = Kind::Window;
  std::string caption;  // window caption, box caption, dialog title, picker name
  std::string text;     // box text ("|" kept), clipboard text, stop text, shell target
  std::string verb;     // shell verb
  MessageIcon icon = MessageIcon::None;
  std::vector<std::string> buttons;
  int answer = 0;       // box: the button chosen
  std::string result;   // file dialog: the path ("" cancelled); picker: ids joined by ","
  // The host's print form: "window: CAPTION", "message: CAPTION: TEXT -> N",
  // "clipboard: TEXT", "shell: VERB TARGET", "stop: TEXT",
  // "file: TITLE -> PATH", "pick: PICKER -> IDS", "report: NAME: N lines -> preview|printer".
  std::string printLine() const;

  // The entry of each thing shown, as every user records it.
  static TranscriptEntry window(std::string caption);
  static TranscriptEntry message(const MessageBox& box, int answer);
  static TranscriptEntry file(std::string title, std::string path);
  static TranscriptEntry pick(std::string picker, const std::vector<std::string>& ids);
  static TranscriptEntry clipboard(std::string text);
  static TranscriptEntry shell(std::string verb, std::string target);
  static TranscriptEntry stop(std::string text);
  static TranscriptEntry report(std::string name, long lines, bool preview);
};

// Plays a list of actions and records what it was shown. Window actions
// (set, press, key, wait) are taken in order by whichever window asks;
// dialog answers (answer, file, pick) wait at the head of the script for
// their dialog: a window passes over them, a dialog takes the one at the head
// when it is of its kind and otherwise gets the default (the box's default
// button, a cancelled file dialog or picker). A tagging picker takes every
// pick at the head.
class ScriptedUser : public UserInterface {
 public:
  struct Item {
    enum class Kind { Set, Press, Key, Wait, Answer, File, Pick };
    Kind kind = Kind::Set;
    std::string name;   // Set: variable; Press: control; File: path; Pick: id
    std::string value;  // Set: value
    KeyCode key = 0;
    long number = 0;    // Answer: the button; Wait: timer events
  };

  ScriptedUser() = default;
  ScriptedUser& set(std::string_view variable, std::string_view value);
  ScriptedUser& press(std::string_view control);  // "23", "&Procesar", "?Pause"
  ScriptedUser& press(int control);
  ScriptedUser& key(std::string_view key);  // "Ctrl+1"; throws ScriptError for an unknown key
  ScriptedUser& key(KeyCode key);
  ScriptedUser& wait(long timerEvents);
  ScriptedUser& answer(int button);
  ScriptedUser& file(std::string_view path);
  ScriptedUser& pickRow(std::string_view id);
  // Lines "set NAME=VALUE", "press N|TEXT", "key KEY", "wait N", "answer N",
  // "file PATH", "pick ID" (a leading "--" is allowed; blank lines and lines
  // starting with "#" are skipped). Throws ScriptError naming origin and line.
  ScriptedUser& addScript(std::string_view text, std::string_view origin = "script");

  const std::vector<TranscriptEntry>& transcript() const { return transcript_; }
  // Every entry's print form, one a line, each ended by "\n".
  std::string printTranscript() const;
  // The items the run did not use.
  std::vector<Item> remaining() const;

  UserAction nextAction(Window& window) override;
  int answerMessage(const MessageBox& box) override;
  std::optional<std::string> chooseFile(const FileDialog& dialog) override;
  PickAnswer choose(const PickRequest& request) override;
  void windowOpened(const Window& window) override;
  void clipboardSet(std::string_view text) override;
  void shellRequested(std::string_view verb, std::string_view target) override;
  void stopShown(std::string_view text) override;
  void reportPrinted(std::string_view name, long lines, bool preview) override;

 private:
  std::vector<Item> items_;
  size_t next_ = 0;  // items before it are used
  std::vector<bool> used_;
  std::vector<TranscriptEntry> transcript_;
};

}  // namespace tolv
