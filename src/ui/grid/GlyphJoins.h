#pragma once

#include <memory>
#include <unordered_map>

#include <hb.h>

// Which glyphs of a font its default features may position against a
// neighbour (kerning) or join with one into one glyph (ligatures), as the
// font's own tables list them; each font's lists are read once.
class GlyphJoins {
  public:
    struct Facts {
        bool Kerns = false;
        bool Joins = false;
    };
    Facts Of(hb_font_t *font, hb_codepoint_t glyph);

  private:
    struct SetFree {
        void operator()(hb_set_t *set) const { hb_set_destroy(set); }
    };
    struct FaceFree {
        void operator()(hb_face_t *face) const { hb_face_destroy(face); }
    };
    using Set = std::unique_ptr<hb_set_t, SetFree>;
    struct Lists {
        std::unique_ptr<hb_face_t, FaceFree> Face;
        Set Kerning;
        Set Joining;
    };
    std::unordered_map<hb_face_t *, Lists> faces_;
};
