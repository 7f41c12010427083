#pragma once
// The fatal-error road: a message box, then an error that unwinds to the
// top-level handler, which reports it with the start-up stage, appends it to
// "ErrorLog.txt" in the shared data folder and ends the program.
#include "framework/init_stage.h"

#include <stdexcept>
#include <string>

// What FatalError raises; carries the message as given.
class TFatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises TFatalError. The top-level handler reports it, once: the flag of
// the old two-box road is accepted and shows nothing here.
[[noreturn]] void FatalError(const std::string& text, int flag = 0);

// A problem the game plays on through (an unreadable settings file): a line
// on standard error and one in ErrorLog.txt, no message box.
void ReportProblem(const std::string& text);

// The folder ErrorLog.txt is written to (the shared data folder); empty
// until the game object knows it, and then nothing is logged.
void SetErrorLogFolder(const std::string& folder);
std::string ErrorLogPath();

// Ends graphics, shows the pointer, shows "(" + InitStage + ") " + message
// for runtime errors (the bare message when InitStage is 0; the text of any
// other exception), and appends date, time and message to ErrorLog.txt.
void HandleFatalException(const std::exception& error);
void HandleFatalException(const std::string& unknownText);

// The text shown for an error: "(stage) message", or the bare message at stage 0.
std::string FatalMessageText(const std::string& message);
