#include "app/ColumnSettings.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view BrokerSection = "SBI";

struct ColumnSetting {
    std::string_view Key;
    std::int32_t Default;
    std::int32_t BrokerColumns::*Field;
};

// The order is the order of the reads and the writes, and so of the keys that
// a new file receives.
constexpr std::array<ColumnSetting, 5> ColumnSettingsInOrder = {{
    {"銘柄No", 4, &BrokerColumns::CodeCol},
    {"銘柄", 5, &BrokerColumns::NameCol},
    {"保有株数", 8, &BrokerColumns::SharesCol},
    {"取得単価", 10, &BrokerColumns::PriceCol},
    {"予想1株配当", 35, &BrokerColumns::DividendCol},
}};

} // namespace

void ReadColumnSettings(const TIniFile &iniFile, BrokerColumns &columns) {
    for (const auto &setting : ColumnSettingsInOrder) {
        columns.*setting.Field = iniFile.ReadInteger(BrokerSection, setting.Key, setting.Default);
    }
}

void WriteColumnSettings(TIniFile &iniFile, const BrokerColumns &columns) {
    for (const auto &setting : ColumnSettingsInOrder) {
        iniFile.SetInteger(BrokerSection, setting.Key, columns.*setting.Field);
    }
    iniFile.UpdateFile();
}
