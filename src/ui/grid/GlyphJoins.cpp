#include "ui/grid/GlyphJoins.h"

#include <hb-ot.h>

namespace {

// The glyphs that the lookups of these features of a table take in.
hb_set_t *GlyphsOfFeatures(hb_face_t *face, hb_tag_t table, const hb_tag_t *features) {
    hb_set_t *lookups = hb_set_create();
    hb_ot_layout_collect_lookups(face, table, nullptr, nullptr, features, lookups);
    hb_set_t *glyphs = hb_set_create();
    for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups, &lookup);)
        hb_ot_layout_lookup_collect_glyphs(face, table, lookup, glyphs, glyphs, glyphs, glyphs);
    hb_set_destroy(lookups);
    return glyphs;
}

// What shaping applies by default that moves or joins a glyph by its
// neighbours; marks, which it also places and composes, the estimate leaves
// to layouts.
const hb_tag_t Positioning[] = {HB_TAG('k', 'e', 'r', 'n'), HB_TAG('d', 'i', 's', 't'),
                                HB_TAG('c', 'u', 'r', 's'), HB_TAG_NONE};
const hb_tag_t Joining[] = {HB_TAG('l', 'i', 'g', 'a'), HB_TAG('c', 'l', 'i', 'g'),
                            HB_TAG('r', 'l', 'i', 'g'), HB_TAG('c', 'a', 'l', 't'),
                            HB_TAG('r', 'c', 'l', 't'), HB_TAG_NONE};

} // namespace

GlyphJoins::Facts GlyphJoins::Of(hb_font_t *font, hb_codepoint_t glyph) {
    hb_face_t *face = hb_font_get_face(font);
    auto entry = faces_.find(face);
    if (entry == faces_.end()) {
        Lists lists{std::unique_ptr<hb_face_t, FaceFree>(hb_face_reference(face)),
                    Set(GlyphsOfFeatures(face, HB_OT_TAG_GPOS, Positioning)),
                    Set(GlyphsOfFeatures(face, HB_OT_TAG_GSUB, Joining))};
        // A font with an old kerning table instead kerns whatever it lists
        // there, which is not told apart here: every glyph may kern.
        hb_blob_t *oldKerning = hb_face_reference_table(face, HB_TAG('k', 'e', 'r', 'n'));
        if (hb_set_is_empty(lists.Kerning.get()) && hb_blob_get_length(oldKerning) > 0)
            hb_set_invert(lists.Kerning.get());
        hb_blob_destroy(oldKerning);
        entry = faces_.emplace(face, std::move(lists)).first;
    }
    return {hb_set_has(entry->second.Kerning.get(), glyph) != 0,
            hb_set_has(entry->second.Joining.get(), glyph) != 0};
}
