/*
 * Generates made-up holdings and writes them either as a holdings file or as a broker export. Both
 * writers draw rows one at a time from a freshly built, identically seeded generator, so the nth
 * holding is the same in either output. The holdings writer fills a table first and then saves it
 * or formats its lines itself; the broker writer builds its text directly in UTF-8 and converts it
 * once, just before writing.
 */
#include "UsersShapeTable.h"

#include <cstdio>
#include <iconv.h>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "calc/DividendCalculation.h"
#include "files/HoldingsFile.h"
#include "table/HeaderCaptions.h"

namespace {

// Characters of company names, every one of them in Shift_JIS.
constexpr std::string_view NameCharacters[] = {
    "日", "本", "東", "京", "大", "阪", "製", "作", "所", "電", "気", "工", "業", "化", "学",
    "薬", "品", "鉄", "鋼", "機", "械", "精", "密", "自", "動", "車", "銀", "行", "証", "券",
    "保", "険", "不", "産", "建", "設", "商", "事", "物", "流", "運", "輸", "海", "空", "陸",
    "通", "信", "情", "報", "技", "術", "開", "発", "総", "合", "新", "興", "中", "央", "北",
    "南", "西", "山", "川", "田", "村", "石", "油", "ガ", "ス", "ホ", "ー", "ル", "デ", "ィ",
    "ン", "グ", "ア", "イ", "キ", "ク", "シ", "テ", "ム", "ズ", "ト", "ナ", "リ", "ロ", "ジ",
    "食", "飲", "料", "紙", "繊", "維", "光", "学", "器", "材", "エ", "ネ", "ヤ", "マ", "ハ"};

constexpr int CompanyCount = 15000;

std::vector<std::string> CompanyNames(std::mt19937 &random) {
    std::uniform_int_distribution<int> length(4, 10);
    // Both bounds of the distribution are inclusive, so the upper one is the last valid index.
    std::uniform_int_distribution<std::size_t> character(0, std::size(NameCharacters) - 1);
    std::vector<std::string> names(CompanyCount);
    for (std::string &name : names)
        for (int n = length(random); n > 0; --n)
            name += NameCharacters[character(random)];
    return names;
}

// Puts a comma before each digit that has a multiple of three digits left, itself included: in
// 12345 the comma comes at index 2, where three remain, giving "12,345". Values below 1000 stay as
// they are. A minus sign would be counted as a digit, so the input must not be negative.
std::string Grouped(int integer) {
    const std::string digits = std::to_string(integer);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

struct Holding {
    std::string Code, Name, Shares, Price, Dividend;
};

class Holdings {
  public:
    // The names are drawn from random_, so random_ must stay declared before names_, as members
    // are initialised in declaration order.
    Holdings() : random_(20270104), names_(CompanyNames(random_)) {}

    // Each call advances the shared engine, so adding, removing or reordering draws changes all
    // later holdings. Tenths are kept as integers to avoid floating-point formatting: a dividend
    // of 1234 becomes "123.4", and 7 becomes "0.7".
    Holding Next() {
        const int company = std::uniform_int_distribution<int>(0, CompanyCount - 1)(random_);
        const int price = std::uniform_int_distribution<int>(100, 99999)(random_);
        const int tenth = std::uniform_int_distribution<int>(0, 9)(random_);
        const int dividend = std::uniform_int_distribution<int>(0, 3000)(random_);
        // Name and code both follow from the company, so a repeated company keeps its pair. Codes
        // run from 1301 to 9900, and companies 8600 apart share one.
        return {std::to_string(1301 + company % 8600), names_[company],
                std::to_string(100 * std::uniform_int_distribution<int>(1, 50)(random_)),
                Grouped(price) + "." + std::to_string(tenth),
                std::to_string(dividend / 10) + "." + std::to_string(dividend % 10)};
    }

  private:
    std::mt19937 random_;
    std::vector<std::string> names_;
};

// The cells made here hold no quotes and no line breaks, so a field needs
// quotes only for its commas.
std::string LineInForm(const TableRow &row, HoldingsFileForm form) {
    std::string line;
    for (std::size_t col = 0; col < row.size(); ++col) {
        const bool quoted =
            form == HoldingsFileForm::Quoted || row[col].find(',') != std::string::npos;
        if (col)
            line += ',';
        if (quoted)
            line.append("\"").append(row[col]).append("\"");
        else
            line.append(row[col]);
    }
    return line.append(form == HoldingsFileForm::CrLf ? "\r\n" : "\n");
}

void WriteAll(const std::string &path, const std::string &text) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    // Closing flushes the buffered bytes, so its result is checked as well as the write's.
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path);
}

std::string ToShiftJis(const std::string &utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // CP932 takes at most two bytes a character, so this size is ample; the unused tail is cut off
    // below.
    std::string out(utf8.size() * 2 + 1, '\0');
    char *in = const_cast<char *>(utf8.data());
    char *to = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

void WriteUsersShapeHoldings(const std::string &path, int dataRows, HoldingsFileForm form) {
    HoldingsTable grid;
    grid.SetRowCount(dataRows + 1);
    SetHeaderCaptions(grid);
    Holdings holdings;
    for (int row = 1; row <= dataRows; ++row) {
        const Holding h = holdings.Next();
        const std::string texts[] = {std::to_string(row), h.Code, h.Name, h.Shares, h.Price,
                                     h.Dividend};
        // Only columns 0 to 5 are set; the later ones stay empty.
        for (int col = 0; col < static_cast<int>(std::size(texts)); ++col)
            grid.SetCell(col, row, texts[col]);
    }
    if (form == HoldingsFileForm::Saved) {
        SaveGridToCsv(grid, path);
        return;
    }
    std::string text;
    // Starts at row 0 so that the captions are written too.
    for (int row = 0; row < grid.RowCount(); ++row)
        text += LineInForm(grid.Rows(row), form);
    WriteAll(path, text);
}

void WriteUsersShapeBrokerFile(const std::string &path, int holdings) {
    Holdings source;
    std::string text = "header\r\n";
    for (int i = 0; i < holdings; ++i) {
        const Holding h = source.Next();
        for (int field = 0; field < 40; ++field) {
            if (field)
                text += ',';
            switch (field) {
            case 4:
                text += h.Code;
                break;
            case 5:
                text += h.Name;
                break;
            case 8:
                text += h.Shares;
                break;
            case 10:
                // Quoted because prices from 1,000 up contain a comma, which would otherwise split
                // the field and shift those after it.
                text.append("\"").append(h.Price).append("\"");
                break;
            case 35:
                text += h.Dividend;
                break;
            default:
                text.append("f").append(std::to_string(field));
            }
        }
        text += "\r\n";
    }
    WriteAll(path, ToShiftJis(text));
}
