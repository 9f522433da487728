#include "platform/window/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "platform/core/startup_times.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui.h"
#include "platform/window/gl_program.h"
#include "platform/window/texture_cache.h"

namespace ph {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = vColour * texture(uTexture, vUv); }
)";

// Sizes the fonts are baked at, px: a label takes the smallest at least nine tenths of
// its size (scaled up from it) or the largest, so text stays crisp from a caption to a
// title.
constexpr float kBakedSizes[] = {16, 26, 40, 64, 100};
constexpr int kSizes = int(std::size(kBakedSizes));

ImU32 colourOf(Colour c, float alpha = 1) {
    auto b = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}

ImTextureID idOf(uint32_t texture) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)); }

// The live Slider on `o` or above it, inside its canvas; null when there is none.
const Slider* sliderAbove(const Object& o) {
    for (const Object* at = &o; at; at = at->parent()) {
        if (const Slider* s = at->getComponent<Slider>(); s && s->isActiveAndEnabled()) return s;
        if (at->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// Whether the next drawn graphic after items[i] belongs to `slider` too.
bool moreOf(const Slider* slider, std::span<const Ui::DrawItem> items, size_t i) {
    for (size_t n = i + 1; n < items.size(); ++n)
        if (items[n].drawn()) return sliderAbove(items[n].graphic->object()) == slider;
    return false;
}

}  // namespace

namespace {

struct FontSet {
    const Asset* asset = nullptr;  // null: the default font
    ImFont* sizes[kSizes] = {};
};

// `file` in every baked size, added to `atlas`; false when it does not load.
bool addFontTo(ImFontAtlas& atlas, const Asset* asset, const std::string& file, std::vector<FontSet>& fonts) {
    FontSet set;
    set.asset = asset;
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (int i = 0; i < kSizes; ++i) {
        set.sizes[i] = atlas.AddFontFromFileTTF(file.c_str(), kBakedSizes[i], &config);
        if (!set.sizes[i]) return false;
    }
    fonts.push_back(set);
    return true;
}

// Builds the atlas's pixels: CPU work alone, so it may run off the GL thread.
bool bakeAtlas(ImFontAtlas& atlas, std::string& error) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    if (!atlas.Build()) {
        error = "the font atlas does not build";
        return false;
    }
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    return true;
}

// The atlas's pixels to the GPU (`texture` replaced), which then keeps the only copy.
void uploadAtlas(ImFontAtlas& atlas, uint32_t& texture) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);  // made by bakeAtlas: no work here
    TextureData data;
    data.width = w;
    data.height = h;
    data.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    TextureCache::release(texture);
    texture = TextureCache::upload(data, false);
    atlas.SetTexID(idOf(texture));
    atlas.ClearTexData();
}

// The baked size a label of `px` is drawn from.
int bakedSizeFor(float px) {
    int i = 0;
    while (i < kSizes - 1 && kBakedSizes[i] < px * 0.9f) ++i;
    return i;
}

// One line of a label's text: its bytes and its width, px.
struct TextLine {
    const char* begin;
    const char* end;
    float width;
};

// Lines of `text` at `px` no wider than `wrap` (0: no wrapping); '\n' breaks too.
void layOutText(ImFont* font, float px, const std::string& text, float wrap, std::vector<TextLine>& lines) {
    lines.clear();
    const char* s = text.data();
    const char* end = s + text.size();
    const float k = px / font->FontSize;
    while (s <= end) {
        const char* nl = static_cast<const char*>(std::memchr(s, '\n', size_t(end - s)));
        const char* paraEnd = nl ? nl : end;
        const char* p = s;
        do {
            const char* e = wrap > 0 ? font->CalcWordWrapPositionA(k, p, paraEnd, wrap) : paraEnd;
            if (e == p && p < paraEnd) ++e;  // wider than the line on its own: cut it
            lines.push_back({p, e, font->CalcTextSizeA(px, FLT_MAX, 0, p, e).x});
            p = e;
            while (p < paraEnd && *p == ' ') ++p;  // the spaces a wrap falls on
        } while (p < paraEnd);
        if (!nl) break;
        s = nl + 1;
    }
}

}  // namespace

struct FontBake::Result {
    std::string file;
    // Shared with the ImGui context, which does not own it: it goes after the context.
    std::unique_ptr<ImFontAtlas> atlas = std::make_unique<ImFontAtlas>();
    std::vector<FontSet> fonts;
    bool ok = false;
    std::string error;
};

FontBake::FontBake(std::string fontFile) : result_(std::make_unique<Result>()) {
    result_->file = std::move(fontFile);
    thread_ = std::thread([r = result_.get()] {
        if (!addFontTo(*r->atlas, nullptr, r->file, r->fonts)) r->error = "the font " + r->file + " does not load";
        else r->ok = bakeAtlas(*r->atlas, r->error);
    });
}

FontBake::~FontBake() {
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> labelLines(FontBake& fonts, const std::string& text, float px, float width, bool wrap,
                                    std::string& error) {
    if (fonts.thread_.joinable()) fonts.thread_.join();
    const FontBake::Result& baked = *fonts.result_;
    if (!baked.ok || baked.fonts.empty()) {
        error = baked.ok ? "the fonts went to a renderer" : baked.error;
        return {};
    }
    std::vector<TextLine> lines;
    layOutText(baked.fonts[0].sizes[bakedSizeFor(px)], px, text, wrap ? width : 0, lines);
    std::vector<std::string> out;
    for (const TextLine& l : lines) out.emplace_back(l.begin, l.end);
    return out;
}

struct UiRenderer::Impl {
    ImGuiContext* context = nullptr;
    std::unique_ptr<ImFontAtlas> fontAtlas;  // the context's, shared: outlives it
    std::vector<FontSet> fonts;            // [0] the default
    std::vector<const Asset*> wanted;      // fonts labels asked for, baked before the next frame
    std::string defaultFile;
    uint32_t atlas = 0;

    GLuint program = 0, vao = 0, vertices = 0, indices = 0, sampler = 0;
    GLint screen = -1, texture = -1;

    std::vector<TextLine> lines;

    ~Impl() {
        TextureCache::release(atlas);
        glDeleteProgram(program);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteSamplers(1, &sampler);
        if (context) ImGui::DestroyContext(context);
        fontAtlas.reset();
    }

    bool addFont(const Asset* asset, const std::string& file) { return addFontTo(*fontAtlas, asset, file, fonts); }

    bool buildAtlas(std::string& error) {
        if (!bakeAtlas(*fontAtlas, error)) return false;
        uploadAtlas(*fontAtlas, atlas);
        return true;
    }

    // A label's font for `px`: its own file's when baked, else the default's; the baked
    // size nearest above (ImGui scales it to px).
    ImFont* pick(const Asset* asset, float px) {
        const FontSet* set = &fonts[0];
        if (asset) {
            auto it = std::find_if(fonts.begin(), fonts.end(), [&](const FontSet& f) { return f.asset == asset; });
            if (it != fonts.end()) set = &*it;
            else if (std::find(wanted.begin(), wanted.end(), asset) == wanted.end()) wanted.push_back(asset);
        }
        return set->sizes[bakedSizeFor(px)];
    }

    // One graphic of a canvas: an image or a label.
    void drawItem(ImDrawList* dl, Ui& ui, const Ui::DrawItem& item, float H, TextureCache& textures) {
        const Rect& r = item.rect;  // bottom left, y up
        const ImVec2 min(r.x, H - (r.y + r.height)), max(r.x + r.width, H - r.y);
        if (const Image* im = item.image()) {
            const float fill = std::clamp(im->fillAmount, 0.0f, 1.0f);
            if (fill <= 0) return;
            const ImVec2 cut(min.x + (max.x - min.x) * fill, max.y);
            const float scale = ui.scaleFor(im->object());
            // A button's own image is a key: rounded, on a soft shadow, darker while held,
            // faded while it cannot be pressed.
            const Button* b = im->object().getComponent<Button>();
            const bool key = b && b->isActiveAndEnabled();
            float shade = 1, alpha = 1;
            if (key && ui.isHeld(im->object())) shade = 0.8f;
            if (key && !b->interactable) alpha = 0.5f;
            const Colour c{im->colour.r * shade, im->colour.g * shade, im->colour.b * shade, im->colour.a};
            const float rounding = key ? std::min({(max.y - min.y) * 0.22f, (max.x - min.x) * 0.22f, 28 * scale}) : 0;
            if (key && c.a * alpha > 0.3f) {
                const float drop = std::max(1.0f, 3 * scale);
                dl->AddRectFilled(ImVec2(min.x, min.y + drop), ImVec2(cut.x, cut.y + drop),
                                  IM_COL32(0, 0, 0, int(60 * alpha * c.a)), rounding);
            }
            if (im->sprite) {
                const uint32_t t = textures.get(im->sprite.get());
                if (rounding > 0)
                    dl->AddImageRounded(idOf(t), min, cut, ImVec2(0, 0), ImVec2(fill, 1), colourOf(c, alpha), rounding);
                else
                    dl->AddImage(idOf(t), min, cut, ImVec2(0, 0), ImVec2(fill, 1), colourOf(c, alpha));
            } else {
                dl->AddRectFilled(min, cut, colourOf(c, alpha), rounding);
            }
        } else if (const Label* l = item.label()) {
            if (l->text.empty()) return;
            const float px = std::max(1.0f, l->fontSize * ui.scaleFor(l->object()));
            ImFont* font = pick(l->font.get(), px);
            if (l->outline.a > 0 && l->outlineWidth > 0) {
                // The letters drawn round a circle of the outline's width beneath the text.
                const float w = l->outlineWidth * ui.scaleFor(l->object());
                const ImU32 ring = colourOf(l->outline);
                for (int k = 0; k < 12; ++k) {
                    const float a = 6.2831853f * float(k) / 12;
                    const ImVec2 d(w * std::cos(a), w * std::sin(a));
                    drawText(dl, font, px, l->text, ImVec2(min.x + d.x, min.y + d.y), ImVec2(max.x + d.x, max.y + d.y),
                             l->alignment, l->wrap, ring);
                }
            }
            drawText(dl, font, px, l->text, min, max, l->alignment, l->wrap, colourOf(l->colour));
        }
    }

    // A round knob at the slider's value, as high as the slider and a little more.
    void drawKnob(ImDrawList* dl, Ui& ui, const Slider& slider, float screenHeight) {
        const UIRect* r = slider.object().getComponent<UIRect>();
        if (!r) return;
        const Rect px = ui.screenRect(*r);
        const float radius = std::max(6.0f, px.height * 0.75f);
        const ImVec2 at(px.x + px.width * slider.normalizedValue(), screenHeight - (px.y + px.height / 2));
        const bool held = ui.isHeld(slider.object());
        const float alpha = slider.interactable ? 1 : 0.5f;
        dl->AddCircleFilled(ImVec2(at.x, at.y + radius * 0.12f), radius, IM_COL32(0, 0, 0, int(70 * alpha)), 32);
        const int shade = held ? 215 : 250;
        dl->AddCircleFilled(at, radius, IM_COL32(shade, shade, shade, int(255 * alpha)), 32);
        dl->AddCircle(at, radius, IM_COL32(0, 0, 0, int(40 * alpha)), 32, 1.5f);
    }

    // Text in `box` (px, top left, y down), aligned as a label says.
    void drawText(ImDrawList* dl, ImFont* font, float px, const std::string& text, ImVec2 min, ImVec2 max,
                  TextAlignment align, bool wrap, ImU32 colour) {
        layOutText(font, px, text, wrap ? max.x - min.x : 0, lines);
        const int a = int(align);
        const int column = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
        const float height = px * float(lines.size());
        float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - height) / 2 : max.y - height;
        for (const TextLine& l : lines) {
            const float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - l.width) / 2 : max.x - l.width;
            dl->AddText(font, px, ImVec2(std::floor(x), std::floor(y)), colour, l.begin, l.end);
            y += px;
        }
    }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(FontBake& bake, std::string& error) {
    Impl& m = *impl_;
    if (bake.thread_.joinable()) bake.thread_.join();
    startupMark("font atlas baked");
    FontBake::Result& baked = *bake.result_;
    if (!baked.ok) {
        error = baked.error;
        return false;
    }
    m.fontAtlas = std::move(baked.atlas);
    m.fonts = std::move(baked.fonts);
    m.defaultFile = baked.file;
    m.context = ImGui::CreateContext(m.fontAtlas.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini: there are no ImGui windows to remember
    io.LogFilename = nullptr;
    io.BackendRendererName = "prankhouse";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    uploadAtlas(*m.fontAtlas, m.atlas);

    m.program = gl::program(kVertex, kFragment, "ui", error);
    if (!m.program) return false;
    m.screen = glGetUniformLocation(m.program, "uScreen");
    m.texture = glGetUniformLocation(m.program, "uTexture");
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    gl::floatAttribute(0, 2, sizeof(ImDrawVert), offsetof(ImDrawVert, pos));
    gl::floatAttribute(1, 2, sizeof(ImDrawVert), offsetof(ImDrawVert, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    // The UI's images stop at their edges: no wrapping round to the other side.
    glGenSamplers(1, &m.sampler);
    glSamplerParameteri(m.sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m.sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m.sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m.sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m.lines.reserve(32);
    return true;
}

void UiRenderer::draw(World& world, Screen screen, TextureCache& textures, float dt) {
    Impl& m = *impl_;
    ImGui::SetCurrentContext(m.context);
    ImGuiIO& io = ImGui::GetIO();

    // Fonts labels asked for last frame: baked now, between frames.
    if (!m.wanted.empty()) {
        for (const Asset* a : m.wanted)
            if (a->path.empty() || !m.addFont(a, a->path)) {
                world.log("font " + a->name + " does not load; its labels use the default font");
                FontSet fallback = m.fonts[0];
                fallback.asset = a;
                m.fonts.push_back(fallback);
            }
        m.wanted.clear();
        std::string error;
        if (!m.buildAtlas(error)) world.log(error);
    }

    io.DisplaySize = ImVec2(float(screen.width), float(screen.height));
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60;
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const float H = float(screen.height);

    if (Ui* ui = world.service<Ui>()) {
        // --- the GUI pass's texture draws (top left, y down already), right over the scene
        for (const GuiDraw& d : ui->gui().draws())
            dl->AddImage(idOf(textures.get(d.texture.get())), ImVec2(d.rect.x, d.rect.y),
                         ImVec2(d.rect.x + d.rect.width, d.rect.y + d.rect.height));
        // --- the canvases, in their order: a panel covers the reticle, and the test ads'
        // canvas, sorted above every other, covers everything -----------------------------
        // A slider's knob goes over the last of the slider's own graphics.
        const std::span<const Ui::DrawItem> items = ui->drawList();
        const Slider* knobOf = nullptr;
        for (size_t i = 0; i < items.size(); ++i) {
            const Ui::DrawItem& item = items[i];
            if (!item.drawn()) continue;
            if (const Slider* s = sliderAbove(item.graphic->object())) knobOf = s;
            m.drawItem(dl, *ui, item, H, textures);
            if (knobOf && !moreOf(knobOf, items, i)) {
                m.drawKnob(dl, *ui, *knobOf, H);
                knobOf = nullptr;
            }
        }
    }
    if (!notice_.empty()) {
        // A dark box with the line in it, a little above the bottom edge.
        const float px = std::max(14.0f, H / 30);
        ImFont* font = m.pick(nullptr, px);
        const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, notice_.c_str());
        const float W = float(screen.width), pad = px * 0.6f;
        const ImVec2 min((W - size.x) / 2 - pad, H - px * 3 - pad), max((W + size.x) / 2 + pad, H - px * 3 + size.y + pad);
        dl->AddRectFilled(min, max, IM_COL32(20, 20, 28, 235), pad);
        dl->AddText(font, px, ImVec2(min.x + pad, min.y + pad), IM_COL32(255, 235, 160, 255), notice_.c_str());
    }
    ImGui::Render();

    // --- the draw lists, with our own GL state --------------------------------------------
    const ImDrawData* data = ImGui::GetDrawData();
    drawCalls_ = 0;
    glViewport(0, 0, screen.width, screen.height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(m.program);
    glUniform2f(m.screen, float(screen.width), float(screen.height));
    glUniform1i(m.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, m.sampler);
    glBindVertexArray(m.vao);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * int(sizeof(ImDrawVert))), list->VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * int(sizeof(ImDrawIdx))),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;  // none are made here
            const ImVec4 clip = cmd.ClipRect;
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            glScissor(int(clip.x), int(float(screen.height) - clip.w), int(clip.z - clip.x), int(clip.w - clip.y));
            glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(intptr_t(cmd.IdxOffset * sizeof(ImDrawIdx))),
                                     GLint(cmd.VtxOffset));
            ++drawCalls_;
        }
    }
    glBindVertexArray(0);
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace ph
