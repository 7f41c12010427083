/*
 * Reports errors and keeps a dated log of them. FatalError only throws; the HandleFatalException
 * overloads then end graphics, show the message and log it, while ReportProblem warns, logs and
 * lets the program go on. All logging depends on the folder given to SetErrorLogFolder: until it
 * is set, nothing is written.
 */
#include "framework/fatal_error.h"

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/system.h"

#include <cstdio>
#include <ctime>

namespace {
std::string g_logFolder;

void AppendErrorLog(const std::string& text) {
    if (g_logFolder.empty()) return;
    plat::CreateFolders(g_logFolder);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    // Appending is safe here: a torn last line costs one report, never the
    // earlier ones.
    if (std::FILE* f = std::fopen(ErrorLogPath().c_str(), "ab")) {
        std::fprintf(f, "%s %s\n", stamp, text.c_str());
        std::fclose(f);
    }
}

void Report(const std::string& text) {
    plat::EndGraphics();
    plat::ShowMouse();
    plat::Notify(text, true);
    AppendErrorLog(text);
}
} // namespace

void FatalError(const std::string& text, int) {
    throw TFatalError(text);
}

void ReportProblem(const std::string& text) {
    plat::PrintWarning(text);
    AppendErrorLog(text);
}

void SetErrorLogFolder(const std::string& folder) {
    g_logFolder = folder;
}

std::string ErrorLogPath() {
    // The name is appended directly, so the folder must end with its separator.
    return g_logFolder.empty() ? "" : g_logFolder + "ErrorLog.txt";
}

std::string FatalMessageText(const std::string& message) {
    // During stage 3, "No sound" becomes "(3) No sound"; at stage 0 the message stays as it is.
    return InitStage == 0 ? message : "(" + std::to_string(InitStage) + ") " + message;
}

void HandleFatalException(const std::exception& error) {
    Report(FatalMessageText(error.what()));
}

void HandleFatalException(const std::string& unknownText) {
    Report(unknownText);
}
