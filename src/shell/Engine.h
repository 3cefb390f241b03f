#pragma once
// CEngine: the one engine object. It owns every subsystem for the life of the
// process. Its operations are declared here, grouped by subsystem, and defined
// in the subsystem's own folder (src/<subsystem>/), so this header reads as the
// table of contents of the runtime.
//
// Each subsystem keeps its state in a struct of its own (src/<subsystem>/*State.h).
// Calls from the spine into a subsystem that is not built yet go through the
// seam functions marked "seam" below; they do nothing until that subsystem lands.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/GraphicsState.h"
#include "input/InputState.h"
#include "message/MessageState.h"
#include "movie/MovieState.h"
#include "pages/PageState.h"
#include "platform/Platform.h"
#include "save/SaveState.h"
#include "script/ScriptState.h"
#include "shell/CommandRegistry.h"
#include "shell/Options.h"
#include "shell/ShellState.h"
#include "sound/SoundState.h"

namespace sce {

// Leaving the engine: thrown by PumpMessages when the quit message arrives and
// by fatal script errors, caught by main, which then destroys the engine. This
// is the one exception the runtime uses; it stands in for ending the process
// from deep inside a command, and lets every owner clean up on the way out.
struct EngineExit {
  int code;
};

class CEngine {
 public:
  // registration fills the command table (every subsystem's commands by default).
  CEngine(Platform& platform, const EngineOptions& options, CommandRegistration registration = RegisterAllCommands);
  ~CEngine();  // the shutdown order: play time, system data, read flags, free
  CEngine(const CEngine&) = delete;
  CEngine& operator=(const CEngine&) = delete;

  // ===== shell (src/shell) =====
  // Start-up after the window exists: the WM_CREATE work.
  void Create();
  void Run();  // the endless main loop; leaves only by EngineExit
  // One iteration of a game's frame step; false when the game ended.
  bool FrameStep();
  // The statement part of a frame step: the first queued line, or else, unless
  // a task or widget blocks (checked only when tasks is true), the next
  // statement of the script. kEnd: the script text has no statement left.
  enum class Step { kLine, kStatement, kBlocked, kEnd };
  Step StatementStep(bool tasks = true);
  void StartGame();
  void WriteTitleStats();  // --stats: one more line, at the first wait of a game (its title)  // steps 1-3 of one pass of the game loop (reset, $IsTitle, call Title)
  void EndGame();
  [[noreturn]] void WaitForQuit();  // screen and messages only, until the quit message    // step 5: free queued lines
                                    // and the script text, write system data
  // The orderly end of a run: play time, variable dump, system data, read flags.
  // PumpMessages calls it before leaving with EngineExit{0}; a fatal error does not.
  void Shutdown();
  void SetCRT(int mode);  // display mode: 0 window, 1 full screen, stored in $sys_crt
  bool SetDisplayMode(bool fullScreen);  // true when switched; the warning box on failure
  int ChangeDisplayMode(bool fullScreen);  // the platform's switch: 0 done, -1 failed
  void ResetGame();
  void RunLine(const std::string& line);
  void QueueLine(const std::string& line);
  void EndGameAfterThisStep() { shell.gameEnded = true; }  // back to the title
  bool GameEnded() const { return shell.gameEnded; }
  // Milliseconds since the engine was made: virtual ones in a headless run.
  uint32_t RunMilliseconds() { return platform.TimeGetTime() - shell.startTick; }
  // Called first by the page, message and save operations (shell/CallProbe.h).
  void ReportCall(const char* operation, std::initializer_list<int> args = {}) {
    if (shell.probe) shell.probe->Called(operation, args);
  }
  void PumpMessages();
  // Called once per statement or index entry of the first-start work and the
  // initial-globals build: every few thousand it drains the messages, so the
  // close box, SIGTERM and --until are honoured during a long build. Input
  // meant for the game is dropped, as no game runs yet.
  void PumpDuringBuild();
  void WaitMilliseconds(uint32_t ms);
  void HandleEvent(const Event& e);  // the window procedure
  void OnKeyDown(int key);
  void OnLeftClick();
  void OnRightClick();
  // A player's action bound to a key or button (shell/KeyBindings.h): true
  // when it was one of the player's own and is done; the game's keys are not.
  bool RunPlayerAction(PlayerAction action);
  // The picture the player sees as a PNG in the screenshot folder.
  void TakeScreenshot();
  void OpenSystemPage();
  void ToggleDisplayMode();
  void QuitGame();  // the window goes away: shutdown and the end of the run
  // Answers a yes/no question box; true for Yes.
  bool AskYesNo(const std::string& captionSjis, const std::string& textSjis);
  void ShowError(const std::string& captionSjis, const std::string& textSjis);
  // Headless "dumpvars": the system table and scope 0 as name=value lines.
  void DumpVars(const std::string& path);
  bool InGame() const { return Page() == page::kGame && WaitStatus() != wait::kNone; }

  // ===== script (src/script) =====
  // The spine's view of the interpreter.
  void ScriptResetLevel();                       // ResetNesting
  void ScriptCall(const std::string& name);      // CallFunction
  bool ScriptReadStatement();                    // ReadStatement
  void ScriptExecuteCurrent();                   // parse and execute the statement read, free its tokens
  void ScriptRunText(const std::string& line);   // parse and execute one line given as text
  void ScriptFreeText();                         // free the script text
  bool ScriptUpdateTasks();                      // UpdateTasks
  bool ReadSystemData(const std::string& path);  // false: missing, wrong tag or damaged (variables kept)
  void WriteSystemData(const std::string& path);
  void TellSaveFailed(const std::string& path);  // a diag line; the first failure of a run also a box
  void RunFirstStart();                          // "./system.sce" and the program index
  // The stamp of the scripts the index was built from ("" without a script folder).
  std::string CurrentScriptStamp();
  void WriteScriptStamp(const std::string& stamp);
  // After the system data was read: scripts that differ from the stamp get
  // their index built again, the settings kept.
  void RefreshProgramIndex();
  void LoadInitialGlobals(const std::string& path);
  void WriteReadFlags();                           // of the current script
  std::string GetSysVar(const std::string& name);  // "" when missing
  void SetSysVar(const std::string& name, const std::string& value);
  int GetSysInt(const std::string& name);
  std::string GetScopeVar(int level, const std::string& name);
  void SetScopeVar(int level, const std::string& name, const std::string& value);
  // "name=value\n" lines of a table in table order (a variable without value: "name\n"); 0 the system table, 1 scope 0.
  std::string FormatVarTable(int which);

  // Variables. Texts returned as const char* point into the list and stay
  // valid until that list changes; null when missing.
  const char* GetSysString(const std::string& name);
  void SetSysInt(const std::string& name, int v);
  void SetSysString(const std::string& name, const char* text);
  const char* FindSysContaining(const std::string& text, int n);
  void SetScopeInt(int level, const std::string& name, int v);
  void SetScopeString(int level, const std::string& name, const char* text);
  int GetVarInt(const std::string& name);  // the script's read rule; -1 when not found
  const char* GetVarString(const std::string& name);
  void SetVar(const std::string& name, const char* text);  // the script's write rule
  void SetVarInt(const std::string& name, int v);
  void RemoveGlobal(const std::string& name);
  void SetSaveVar(const std::string& prefix, int n, const char* text);  // "%s%02d" in scope 0
  const char* GetSaveVar(const std::string& prefix, int n);
  void RemoveSaveVar(const std::string& prefix, int n);  // n = -1: every name starting with prefix less its last byte
  bool SubstituteScopes(std::string& text);              // scopes depth .. "scope", then scope 0
  bool SubstituteSystem(std::string& text);              // the system table, unless text is numeric

  // Loading, reading and parsing.
  void LoadScript(const std::string& path);   // ends the run (EngineExit{-1}) when it cannot be read
  void EnterScript(const std::string& path);  // the loaded text becomes path's: read flags saved and loaded
  void FreeScriptText();
  void ResetNesting();
  bool ReadStatement();
  void ParseStatement(const std::string& s);
  void IndexLabels(const std::string& path);
  void IndexFunctions(const std::string& path);
  void RunFirstStart(const std::string& systemScript);
  bool StrayBraceAtTopLevel();  // a '}' read at level 0 outside play: told and passed over
  void RunCurrentStatement();   // parse the statement read, trace it, execute it, free its tokens
  void ExecuteCounted();        // ExecuteStatement, counted in script.executing

  // Tokens of the current statement (0 the target, 1 the name, then the
  // arguments). Command handlers read their arguments through CommandArgs.
  int IntArg(int i);
  const char* StrArg(int i);                    // null when absent
  int ArgCount();                               // tokens, the target and the name included
  int EvalInt(const std::string& text);         // hex literal, or system substitution and evaluation
  int EvalExpression(const std::string& text);  // with the evaluator's message boxes

  // Interpreter. Commands, the Print statement and the hook every `call`
  // passes through are registered in script.commands (script/CommandTable.h).
  void ExecuteStatement();
  bool PushLevel(bool newFunction);  // false (after the warning box) at the last level
  void PopLevel();
  int BlockLength(int count);
  void SkipBlocks(int count);
  void JumpTo(const std::string& address);
  void CallFunction(const std::string& name);
  void GotoLabel(const char* name);
  bool UpdateTasks();
  void Dispatch();
  int DrawModeFromName(const char* name);  // 0 after the message box when unknown
  // Diagnostics that name the place in the script (src/script/StatementNotes.cpp).
  std::string PlaceInScript(int offset);  // "script:line:column" of a byte of the loaded script
  std::string StatementPlace();           // that of the statement being run, or the line run as text
  // One diag line per statement, text and run, at the statement or at offset.
  void NoteAtStatement(const std::string& whatUtf8, int offset = -1);
  // True, and noted, when the path does not resolve (through packs unless loose only).
  bool NoteIfMissing(const std::string& pathSjis, bool looseOnly = false);
  void NoteMergedCommands();       // the current statement runs on into a command for a missing ";"
  void TraceStatement(bool inText);  // --trace: the current statement, at its place when inText

  // ===== graphics (src/graphics) =====
  // The screen and the task list (src/graphics/screen): gfx.screen, gfx.tasks.
  void ScreenCreate();      // the screen, after the window exists
  void ScreenFrame();       // frame pacing, update, compose, present
  void ScreenPaint();       // WM_PAINT: the whole window from the back buffer
  void ScreenReset();       // delete all layers, start index 0
  void TasksReset();        // delete all tasks
  bool TasksUpdate();       // the task part of UpdateTasks; true when a task blocks the script
  void LoadFrameLayer();    // $Print_bmpname at ($Print_bmpx, $Print_bmpy) into frameLayer
  void PlaceBackground();   // layer 0 from "./gfb/bg/black.gfb", DRAW_NORMAL
  void CaptureThumbnail();  // the game screen at 240 x 180, kept until released
  bool HasThumbnail() const;
  void ReleaseThumbnail();
  // Animated layer (src/graphics/text): prefix + "01.gfb" at (x, y), frames
  // prefix + "%02d.gfb" from the frame text "count:ms", looping until removed.
  bool AddAnimeLayer(int id, const char* prefix, int x, int y, const char* frameText);
  // Layer actions (src/graphics/actions): ACT_NORMAL ... ACT_RASTER, a1..a4 the further arguments.
  void LayerAction(int id, const char* action, int a1, int a2, int a3, int a4);
  void ResizePicture(int id, int duration, int blocking, bool smaller);
  void MoveLayer(int id, int x, int y, int duration, int blocking);
  // Drawing (src/script/draw): a picture into a numbered layer with a draw
  // mode, and the whole-screen transition to the composition of the layers.
  bool LoadLayer(int id, const char* image, int x, int y, int width, int height, const char* extra, int mode);
  std::shared_ptr<CTimer> StartTransition(int duration, int mode, const char* rule, bool clearing);
  bool EffectsQuiet();  // skipping, or screen effects off ($sys_dispeff 0)
  // Text into a layer's picture, in lines split at "/n", each `size` lower;
  // with clearFirst the rectangle is made transparent black first.
  void DrawTextInLayer(int layerId, int left, int top, int right, int bottom, int size, int style, const char* face,
                       const char* text, uint32_t colorref, bool clearFirst);
  // Within a batch (a page being built) only the first picture that fails to
  // load shows the load-failure box; the others are diagnostics.
  void BeginLoadBatch();
  void EndLoadBatch();
  void ReportLoadFailure(const char* image);
  void MarkSeen(const char* image);  // an event picture unlocks its gallery slot (src/pages)

  // ===== sound (src/sound) =====
  CDxSoundEx& Sound();  // the sound manager, created on first use
  void SoundCreate();   // the device and the game's sound tables, after the window exists
  void SoundFrame();    // per-frame work: drops ended sounds, drives fades
  void SoundStopAll();
  // The player's mute and master volume keys.
  void PlayerVolume(PlayerAction action);  // mute, volume down or up
  // Gives a fade timer from the sound manager the next task id, starts it and adds it to the task list.
  void StartSoundFade(std::shared_ptr<CTimer> timer);
  void PlayBgm(const char* path, int fadeMs);
  void StopBgm(int fadeMs);
  void PlaySound(int key, const char* path, int loop, int fadeMs);
  void StopSound(int key, int fadeMs, bool keepRemembered);
  void ChangeSoundVol(const char* name, int value);
  void TestSound(const char* name, const char* path);
  void PlaySystemVoice(int n);
  // A voice on the channel its file name picks; 1 when it plays. outLength: its length in ms + 500.
  int PlayVoice(const char* file, int loop = 0, int* outLength = nullptr);
  void StopVoices();  // channels 1 to 7
  // Self-voicing (src/sound/SelfVoicing.cpp), turned on and off by the
  // player's self_voicing key (V). SpeakMessage speaks a message without a
  // voice until its wait task ends; SpeakText speaks a text in place of what
  // is spoken. Both give the length spoken in ms, 0 when nothing is.
  void ToggleSelfVoicing();
  int SpeakMessage(const std::string& spokenSjis, int waitTask);
  int SpeakText(const std::string& spokenSjis);
  void StopSpeech();
  void SelfVoicingFrame();  // in SoundFrame: stops a message's speech when it advanced, speaks a new focus

  // ===== input (src/input) =====
  void InputReset();  // delete all widgets
  void InputMouseMove(int x, int y);
  void InputClick(int x, int y);  // a left click at (x, y)
  bool InputKey(int key);         // the key for this frame's keyboard navigation
  int InputPointerX();            // -1 when there is no pointer position
  int InputPointerY();
  void InputForgetPointer();  // no pointer position until the mouse moves again
  void InputResetClick();
  bool InputHasClick();  // a click not yet consumed
  bool InputUpdate();    // per-frame widget dispatch; true when a widget blocks
  // The button factory: type 0 CInputButton, 1 CInputToggleButton, 2
  // CInputARGBButton; images "%s%02d.gfb" (stem, 1..imageCount) into layers
  // firstLayer.. at (x, y), image k the picture of state k - 1.
  CInput* CreateButton(int type, int firstLayer, int id, const std::string& stem, int x, int y, int imageCount,
                       int drawMode);
  void TxtBtnProc(int n);  // message-window button n (1..3)

  // ===== message (src/message) =====
  // Printing (Print.cpp): a message with its markup, revealed over the message
  // layer, then held until a click, the auto time or skipping ends it.
  void PrintText(const char* text, const char* voice);
  // A translation (Translation.cpp): the tables read at start, and the texts
  // of the current Print or Select statement as they are to be shown.
  void LoadTranslation();
  std::string ShownPrintText(const char* given);
  void ShowChoiceTexts(std::vector<std::string>& texts);
  void ClearText();  // the frame picture again, unless a joined message continues
  // The text stream (TextStream.cpp, --text-out): a message as shown, a choice
  // offered, and the choice taken, seen in the line its button runs.
  void StreamMessage(const std::string& shownSjis, const char* voice, bool read);
  void StreamChoice(const char* command, const char* target, const std::vector<std::string>& textsSjis);
  void StreamChoiceTaken(const std::string& lineSjis);
  // The window (MessageWindow.cpp): the message layer and its three buttons.
  void SetupMessageWindow();
  void ShowMessageWindow(int source, int visible);  // source 0 the player, 1 the script
  bool IsWindowShown();                             // the message layer's visibility; false without it
  void ToggleWindowByPlayer();                      // Space
  void ShowWindowByPlayer();                        // left click on a hidden window
  bool WindowHiddenByPlayer();
  // Skip and auto modes (SkipAuto.cpp).
  void SetSkip(int on);
  void SetAuto(int on);
  int AutoMode();   // 1 when auto mode is on
  bool Skipping();  // $sys_skip set or Ctrl held: waits, fades and effects are cut short
  int WaitStatus() const { return msg.waitStatus; }  // what waits for the player (wait::)
  void SetWaitStatus(int status) { msg.waitStatus = status; }
  // Backlog (src/message/Backlog*): the store of past messages and page 6.
  void AddBacklogText(const char* text, const char* voice);  // strips the markup; voice null or "" for none
  void RemoveNewestBacklogEntry();
  void ClearBacklog();
  // The line of a backlog row (empty for an entry's separator row), whether
  // its entry has a voice, and the voice on the entry's first row. False
  // outside the store.
  bool BacklogLine(int row, std::string& textOut, std::string& voiceOut, bool& hasVoiceOut);
  void BuildBacklogPage();  // page 6's layers and widgets; the page framework tears them down
  void DrawBackText(int oldTop, int newTop, int rowCount);
  void BacklogScroll(int direction);  // the page keys: the bar moves a row, -1 back, +1 forward
  // Choices (src/message/Select*, Choice*, Map*). The target names the
  // variable that receives the number of the choice, counted from 1.
  void LoadChoiceTables();  // the heroines of sce.toml, at start
  void Select(const char* target, const std::vector<std::string>& texts);
  void CharSelect(const char* target, const int enabled[6]);  // 0: that heroine cannot be chosen
  void SetMap(const char* target, const int places[6]);       // map places 1..10
  void EndSelect();
  void UnHook();  // every widget above id 2 with its layers

  // ===== save (src/save) =====
  // Save files: "./dat_c/sav%02d.dat" slots and the quick save "./dat/saveq.dat".
  // Records $save_script, $save_nest and $save_time, then writes the file
  // whole or not at all; false (after a box telling the player) when it could
  // not be written, the old file then kept. A null thumbnail is saved black.
  bool WriteSaveFile(const std::string& path, const CBmp* thumbnail);
  // Replaces both scope arrays; 0 (nothing changed) when the file cannot be
  // read, is not a save or is damaged, else 1.
  int ReadSaveFile(const std::string& path);
  bool ReadSaveInfo(const std::string& path, std::string& gametime, std::string& time, std::string& scene,
                    int& simapan);
  std::unique_ptr<CBmp> ReadThumbnail(const std::string& path);  // null when missing or not a save
  void RecordPosition();                                         // $save_script, $save_nest, $save_time
  void RestoreState();                                           // rebuilds the running game from the variables
  void FinishPending();                                          // ends a waiting message or choice at once
  // Loads a slot or the quick save: page, backlog, variables, the joined
  // message, the transition. False (the game unchanged) when it does not read.
  bool LoadGame(const std::string& path);
  void SwitchToGamePage();  // SetPageConst(2): the game page with an empty page stack
  void QuickSave();
  void QuickLoad();
  void LoadNamedSave();               // the Load command: $sys_loadname, no page switch
  void SetBlockHead();                // the scene-start snapshot
  bool SceneSnapshotExists();         // the scene-start snapshot holds variables
  void DropSceneSnapshot();           // EndBlockHead
  void RewindToSceneStart(int mode);  // back to the snapshot with $local_simapan := mode
  // The save page (4) and the load page (5) (SavePageBuild.cpp, SaveSlots.cpp).
  void BuildSaveOrLoadPage(bool savePage);
  void PlaceSaveClock();
  void SetSavePage(int pageNo, bool savePage, bool create);  // the ten slot buttons of slot page pageNo
  void DrawSlotLabel(CInput* button, int slot, bool exists);
  void ShowSlotInformation(const std::string& first, const std::string& second, const std::string& third);
  void ShowModeIcon(bool on);
  void SetLoadStrings(int slot);  // -1: the information of no slot
  void SaveButton(int widgetId, int slot);
  void LoadButton(int widgetId, int slot);
  void MoveSaveButton(int widgetId, int top);

  // ===== pages (src/pages) =====
  // Switches to a page; with push the page left stays on the stack to return to.
  void SetPage(int number, bool push);
  void ReturnPage();                       // back to the page below; the picture-set warning first
  void SwitchPage(int number, bool push);  // SetPage without the call report
  bool PageAvailable(int number) const;    // false for pages whose builders are not in the runtime
  void LeavePage();        // tears the shown page down: its widgets (ids from 100) and layers (from 1500)
  void ApplyModeImages();  // the calendar and event pictures follow $sys_simapan
  void EnterGamePage();    // page 2: the requests the menus left for the game
  void BuildTitlePage();
  void BuildConfigPage();
  void BuildSystemMenuPage();
  // The confirmations; No sets the widget back to state 0.
  void ConfirmTitleReturn(int widgetId);
  void ConfirmEndGame(int widgetId);
  void ConfirmEndKaisou(int widgetId);
  void SetVoiceEvent(int channel);                          // re-targets the voice setting widgets
  void SetConfStr(const char* text);                        // the configuration page's explanation text
  // The extras pages. Their game tables come from sce.toml at start: the
  // error line naming the bad key, or "" (no file or no extras sections too).
  std::string LoadExtrasTables();
  void BuildCgPage();
  void SetCGPage(int number, int step);  // step 0: that page; +1 / -1: the next / previous, wrapping
  void ShowCG(const char* path, int showNumber);
  void ReturnCG();           // the viewer's click: the next variant, or back to the thumbnails
  void CloseCgViewerTask();  // the page goes while a picture is shown
  // The next seen variant of a slot from position on: its show number (0: none), name and position.
  int FindCgVariant(int slot, int& position, std::string& name, bool small);
  void MarkSceneSeen(const std::string& functionName);  // every call passes here
  bool SceneFunctionOf(const std::string& flag, std::string& function);  // true when the flag is set
  void BuildScenePage();
  void SetKaisouPage(int n);  // a group 0..5; -1 the next, -2 the previous
  void OpenScene(const char* function);
  void BuildMusicPage();
  void PlayBGMSys(int n);  // n >= 1 that track; 0, -1 the selected one; -2 the next while music plays
  void StopBGMSys();
  void SetSecondButton();
  RouteState GetRouteState();
  int Page() const { return pages.Current(); }              // the page shown
  int PageBelow() const { return pages.Below(); }           // the page a return goes back to, 0 when none
  bool PageJustBuilt() const { return pages.JustBuilt(); }  // keys and right clicks wait while set

  // ===== movie (src/movie) =====
  // The Movie command: stops every sound, then plays path when it exists.
  void MovieCommand(const char* path, int skippable);
  // Plays path over the client area and returns when it has ended (or was
  // clicked away, when skippable has bit 0); 0.
  int PlayMovie(const std::string& path, int skippable);
  // The movie window's share of the window messages while a movie plays:
  // true when it took e.
  bool MovieWindowEvent(const Event& e);

  // ===== state =====
  Platform& platform;
  EngineOptions options;

  ShellState shell;
  ScriptState script;
  GraphicsState gfx;
  SoundState snd;
  InputState input;
  MessageState msg;
  SaveState save;
  PageState pages;
  MovieState movie;

 private:
  // An iteration that ran nothing and has nothing to show waits for input or
  // for the next frame instead of spinning.
  void IdleIfNothingToDo(bool ranSomething);
  bool shutDown_ = false;
  uint32_t nextFrameTick_ = 0;
};

}  // namespace sce
