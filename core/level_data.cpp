/*
 * Turns a level file into numbers, a description, customers with their orders and rodent wait
 * times. The loader walks the ini lines once and sends each value to the field or parser its key
 * names; customers collect in CustomerList, while rodents go straight out through the caller's
 * hooks. LoadLevel adds the choice between free play and a file, and copies the level and chapter
 * read into the player's progress.
 */
#include "core/level_data.h"

#include "core/game_progress.h"
#include "core/lenient_number.h"
#include "core/text_format.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Each backslash followed by "n" becomes CR LF.
std::string LineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The keys of a level file with their defaults, in the order the loader walks
// them.
void AddLevelKeys(MVIniFile& ini) {
    ini.Add("LEVELNUMBER", "0");
    ini.Add("CHAPTERNUMBER", "0");
    ini.Add("TIMELIMIT", "0");
    ini.Add("PAYMENTSCORE", "0");
    ini.Add("DESCRIPTIONTEXT", "");
    for (int n = 1; n <= TLevelData::MaxRodents; ++n)
        ini.Add("RODENT" + std::to_string(n), "");
    for (int n = 1; n <= TLevelData::MaxCustomers; ++n)
        ini.Add("CUSTOMER" + std::to_string(n), "");
}

} // namespace

void TLevelData::Clear() {
    LevelIni = MVIniFile();
    LevelNumber = 0;
    ChapterNumber = 0;
    TimeLimit = 0;
    PaymentScore = 0;
    DescriptionText.clear();
    CustomerList.clear();
}

void TLevelData::LevelIniFill() {
    // Resets only the ini; the fields already parsed from it keep their values.
    LevelIni.Clear();
    AddLevelKeys(LevelIni);
}

std::string TLevelData::ModePrefix(int gameType) {
    switch (gameType) {
    case GameModeRelaxed:
        return "r";
    case GameModeExpert:
        return "e";
    case GameModeExtra:
        return "x";
    default:
        return "";
    }
}

void TLevelData::LoadLevelData(const std::string& levelName, int withRodents,
                               const TLevelLoadContext& context) {
    std::string name = ModePrefix(context.gameType) + levelName;
    if (name.empty()) name = context.currentScreenValue;

    // Read into a fresh ini first: a missing file leaves this level and the
    // farm's rodents as they were.
    MVIniFile ini;
    ini.FileName = name;
    AddLevelKeys(ini);
    ini.Load(0, 1);

    // Clear also replaces LevelIni, so it has to come before the new ini is moved in.
    Clear();
    // Rodents still waiting from before are dropped ahead of the loop that appends this level's
    // own, so the removal cannot take the new ones.
    if (withRodents == 1 && context.rodents.RemoveWaitingRodents) context.rodents.RemoveWaitingRodents();
    LevelIni = std::move(ini);
    for (const TIniLine& line : LevelIni) {
        if (line.Name == "LEVELNUMBER") {
            LevelNumber = LenientToInt(line.Value);
        } else if (line.Name == "CHAPTERNUMBER") {
            ChapterNumber = LenientToInt(line.Value);
        } else if (line.Name == "TIMELIMIT") {
            TimeLimit = LenientToInt(line.Value);
        } else if (line.Name == "PAYMENTSCORE") {
            PaymentScore = LenientToInt(line.Value);
        } else if (line.Name == "DESCRIPTIONTEXT") {
            DescriptionText = LineBreaks(line.Value);
        } else if (StartsWith(line.Name, "RODENT") && !line.Value.empty()) {
            if (withRodents == 1) AddRodent(line.Value, context.rodents);
        } else if (StartsWith(line.Name, "CUSTOMER") && !line.Value.empty()) {
            AddCustomer(line.Value);
        }
    }
}

void TLevelData::LoadLevel(const std::string& name, const TLevelLoadContext& context,
                           TGameProgress& progress) {
    // Free play returns before progress is touched, so the player's level and chapter keep their
    // values.
    if (context.gameType == GameModeFree) {
        StartNewFreeLevel();
        return;
    }
    LoadLevelData(name, 1, context);
    // Reached only when the load did not throw; a missing file leaves progress as it was.
    progress.CurrentLevel = LevelNumber;
    progress.CurrentChapter = ChapterNumber;
}

void TLevelData::AddRodent(std::string_view text, const TLevelRodentHooks& rodents) {
    const std::vector<std::string> parts = SplitByComma(text);
    if (parts.size() < 2 || !rodents.AddRodent) return;
    // The text "5000,8000" reaches the hook as waits of 5000 and 8000 ms.
    rodents.AddRodent(LenientToInt(parts[0]), LenientToInt(parts[1]));
}

// The text "3,2-EG,1-BFL" gives portrait 3 with two of product 10 and one of product 101.
void TLevelData::AddCustomer(std::string_view text) {
    const std::vector<std::string> parts = SplitByComma(text);
    if (parts.size() < 2) return;
    auto customer = std::make_shared<TCustomer>();
    customer->CharacterImage = LenientToInt(parts[0]);
    // Only accepted lines count towards MaxProductLines; skipped parts use up none of it.
    for (size_t i = 1; i < parts.size() && customer->ProductList.size() < size_t(MaxProductLines); ++i) {
        const std::vector<std::string> line = SplitByDash(parts[i]);
        if (line.size() < 2 || !HasLeadingNumber(line[0])) continue;
        const int count = LenientToInt(line[0]);
        // LenientToInt stops at INT_MAX, so a count too long for an int is still caught here.
        if (count < 1 || count > MaxProductCount) continue;
        auto product = std::make_shared<TCustomerProduct>();
        product->Count = count;
        // An unknown code gives -1 here, and the line is kept.
        product->ContentType = GetCustomerProductID(TrimBlanks(line[1]));
        customer->ProductList.push_back(product);
    }
    if (!customer->ProductList.empty()) CustomerList.push_back(customer);
}

// A code's place in the table is its number, so reordering shifts the ids: "EG" at index 9 gives
// 10. A leading B on a three-letter code adds 100, making "BEG" 110. Letters must be capitals, and
// a code not found gives -1.
int TLevelData::GetCustomerProductID(std::string_view code) {
    static constexpr std::string_view kCodes[] = {"FL", "OR", "ST", "WA", "WH", "CO", "FE",
                                                  "MI", "WO", "EG", "PI", "SW", "IC"};
    int big = 0;
    if (code.size() == 3 && code.front() == 'B') {
        big = 100;
        code.remove_prefix(1);
    }
    for (size_t i = 0; i < std::size(kCodes); ++i) {
        if (code == kCodes[i]) return int(i) + 1 + big;
    }
    return -1;
}
