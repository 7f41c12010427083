#pragma once
// The framework's settings file: upper-case KEY=value lines, UTF-8.
#include <map>
#include <optional>
#include <string>

std::optional<std::map<std::string, std::string>> ReadSettingsFile(const std::string& path);
bool WriteSettingsFile(const std::string& path, const std::map<std::string, std::string>& values);
