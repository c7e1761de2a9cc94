#include "files/HoldingsFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "files/FileReplacement.h"
#include "files/LineData.h"
#include "files/LineFile.h"
#include "files/PlainLine.h"
#include "files/RowText.h"
#include "files/SaveText.h"

namespace {

// Where the line from p on ends: at a CR, an LF or the end of the text.
std::size_t LineEnd(const char *base, std::size_t p, std::size_t end) {
    const void *lf = std::memchr(base + p, '\n', end - p);
    const std::size_t lineEnd = lf ? static_cast<const char *>(lf) - base : end;
    const void *cr = std::memchr(base + p, '\r', lineEnd - p);
    return cr ? static_cast<const char *>(cr) - base : lineEnd;
}

// Keeps the old file only when it differs from what replaces it: saving an
// unchanged table again would otherwise push older versions out.
class KeeperOfChangedContent : public OldContentKeeper {
  public:
    KeeperOfChangedContent(OldContentKeeper &keeper, std::optional<TextFingerprintValue> old,
                           const TextFingerprint &written)
        : keeper_(keeper), old_(old), written_(written) {}

    nlink_t LinksKept(const struct stat &file) const override { return keeper_.LinksKept(file); }
    KeptCopy Keep(const OldContent &content) noexcept override {
        // The very bytes written again: nothing of them can be lost.
        if (old_ && *old_ == written_.Value())
            return {true, {}, 0};
        return keeper_.Keep({content.Target, content.Info, content.Bytes, old_});
    }
    void Withdraw() noexcept override { keeper_.Withdraw(); }
    void Retain() noexcept override { keeper_.Retain(); }
    void Settle() noexcept override { keeper_.Settle(); }
    std::string UnfinishedMarkPath() const override { return keeper_.UnfinishedMarkPath(); }

  private:
    OldContentKeeper &keeper_;
    std::optional<TextFingerprintValue> old_;
    const TextFingerprint &written_;
};

} // namespace

FileVersion SaveGridToCsv(const HoldingsTable &table, const std::string &path,
                          OldContentKeeper *keeper,
                          std::optional<TextFingerprintValue> oldFingerprint,
                          const std::optional<FileVersion> *expected) {
    // The file is fingerprinted as it is written, so that telling later
    // whether the table still matches it takes no second pass now.
    TextFingerprint fingerprint;
    std::optional<KeeperOfChangedContent> changedOnly;
    if (keeper)
        changedOnly.emplace(*keeper, oldFingerprint, fingerprint);
    const FileIdentity written = WriteFileBytes(
        path,
        [&](const TextSink &sink) {
            WriteSaveText(table, [&](std::string_view piece) {
                fingerprint.Update(piece);
                sink(piece);
            });
        },
        changedOnly ? &*changedOnly : nullptr, expected);
    return {written, fingerprint.Value()};
}

LoadedFile LoadGridFromCsv(HoldingsTable &table, const std::string &path) {
    return LoadGridFromBytes(table, ReadFileBytes(path));
}

LoadedFile LoadGridFromBytes(HoldingsTable &table, FileBytes bytes) {
    // Before the cells are cut from the bytes, which ends each with a NUL.
    TextFingerprint fingerprint;
    fingerprint.Update(bytes.View());
    LoadedFile read{{bytes.Identity, fingerprint.Value()}, false};
    std::string converted;
    TextEncoding encoding;
    const std::string_view decoded = DecodeLineData(bytes.View(), converted, encoding);
    const bool wasConverted = decoded.data() == converted.data();
    // A save writes UTF-8 without a mark, LF alone after every line and nine
    // fields a line, each quoted exactly when it must be; a file written so
    // is what a save writes again.
    bool savesAsRead = !wasConverted && decoded.size() == bytes.View().size();
    if (wasConverted)
        bytes = BytesOfText(converted);
    // The cells are cut from the file's bytes where they lie, and the bytes
    // become the table's text store: a file of a million rows is neither
    // copied nor held twice.
    const std::size_t begin = wasConverted ? 1 : decoded.data() - bytes.Block.Data();
    const std::size_t end = begin + decoded.size();
    HoldingsTable::RowArray rows;
    // With room for a quarter more rows, which costs nothing until used, so
    // adding rows does not copy the table's rows.
    const std::size_t lines = LineCountBound(decoded);
    rows.reserve(lines + lines / 4);
    CellStore text(std::move(bytes.Block), end + 1);
    char *const base = text.TakenBytes();
    std::array<FieldRun, ColCount> runs;
    for (std::size_t p = begin; p < end;) {
        // The file's first line goes the general way, which looks out for
        // the bytes of a mark that a save would quote there.
        std::optional<PlainLine> plain;
        if (p != begin)
            plain = SplitPlainLine(base + p, end - p, runs);
        const std::size_t lineEnd = plain ? p + plain->Length : LineEnd(base, p, end);
        std::size_t next = lineEnd;
        if (next < end && base[next] == '\r')
            ++next;
        if (next < end && base[next] == '\n')
            ++next;
        const InPlaceSplit split =
            plain ? plain->Split
                  : SplitRowTextInPlace(base + p, lineEnd - p, runs,
                                        p == begin ? FieldPlace::FileStart : FieldPlace::Elsewhere);
        const std::size_t fields = split.Fields;
        savesAsRead = savesAsRead && split.IsJoinedText && fields == ColCount &&
                      next == lineEnd + 1 && base[lineEnd] == '\n';
        HoldingsTable::RowSpans row{};
        // A field ends before its line does, so its NUL takes a delimiter,
        // a blank or the line break, once the line has been split.
        for (std::size_t col = 0; col < std::min(fields, runs.size()); ++col)
            row[col] = text.Keep(p + runs[col].Offset, runs[col].Size);
        rows.push_back(row);
        p = next;
    }
    table.LoadRows(std::move(text), std::move(rows));
    read.SavesAsRead = savesAsRead;
    return read;
}
