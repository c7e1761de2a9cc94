#include "app/ColumnSettings.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "DefaultSettingsIni.h"
#include "app/IniContent.h"
#include "files/LineData.h"

namespace {

constexpr std::string_view BrokerSection = "SBI";

struct ColumnSetting {
    std::string_view Key;
    std::int32_t BrokerColumns::*Field;
};

// The order is the order of the reads and the writes, and so of the keys that
// a new file receives.
constexpr std::array<ColumnSetting, 5> ColumnSettingsInOrder = {{
    {"銘柄No", &BrokerColumns::CodeCol},
    {"銘柄", &BrokerColumns::NameCol},
    {"保有株数", &BrokerColumns::SharesCol},
    {"取得単価", &BrokerColumns::PriceCol},
    {"予想1株配当", &BrokerColumns::DividendCol},
}};

// The defaults are the settings file that set-up writes for a new user,
// built into the program, so that the two never disagree.
const IniContent &DefaultSettings() {
    static const IniContent defaults =
        IniContent::FromLines(SplitLineData({reinterpret_cast<const char *>(DefaultSettingsIni),
                                             sizeof DefaultSettingsIni})
                                  .Lines);
    return defaults;
}

std::int32_t DefaultPosition(const ColumnSetting &setting) {
    return DefaultSettings().ReadInteger(BrokerSection, setting.Key, 0);
}

} // namespace

void ReadColumnSettings(const TIniFile &iniFile, BrokerColumns &columns) {
    for (const auto &setting : ColumnSettingsInOrder) {
        columns.*setting.Field =
            iniFile.ReadInteger(BrokerSection, setting.Key, DefaultPosition(setting));
    }
}

void UseDefaultColumnSettings(BrokerColumns &columns) {
    for (const auto &setting : ColumnSettingsInOrder) {
        columns.*setting.Field = DefaultPosition(setting);
    }
}

void WriteColumnSettings(TIniFile &iniFile, const BrokerColumns &columns) {
    for (const auto &setting : ColumnSettingsInOrder) {
        iniFile.SetInteger(BrokerSection, setting.Key, columns.*setting.Field);
    }
    iniFile.UpdateFile();
}
