// The Win32 window in this process, without a user: its controls' fonts, texts and frames.
#include "TMainForm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "FormLayout.h"
#include "PlatformError.h"
#include "TextEncoding.h"
#include "VinEdit.h"
#include "WindowText.h"
#include "WindowTexts.h"
#include "platform/WideText.h"

namespace gmvin {
namespace {

// Records the boxes instead of showing them.
class FakePresenter : public MessagePresenter {
 public:
  void message(const std::string& utf8) override { messages.push_back(utf8); }
  void error(const std::string& utf8) override { errors.push_back(utf8); }
  std::vector<std::string> messages, errors;
};

// Keeps the last text placed; can be told to fail as a clipboard held by another program does.
class FakeClipboard : public Clipboard {
 public:
  void setText(const std::string& utf8) override {
    if (failing) throw PlatformError(std::string(form::kCannotOpenClipboard));
    text = utf8;
  }
  std::string text = "held before";
  bool failing = false;
};

class TMainFormTest : public ::testing::Test {
 protected:
  TMainFormTest()
      : form(GetModuleHandleW(nullptr),
             {[this] { return executablePath; }, &clipboard, &presenter}) {}

  std::wstring textOf(std::string_view name) { return WindowText::of(form.control(name)); }

  std::string executablePath = "C:\\nowhere\\gmvin.exe";
  FakeClipboard clipboard;
  FakePresenter presenter;
  TMainForm form;
};

// The three commands in this process, with the boxes and the clipboard recorded.
TEST_F(TMainFormTest, EnterWithoutATableSaysSoAndEnablesTheClipboardButton) {
  VinEdit::setText(form.control("EditVIN"), "2G1FP32K0V2139565");
  EXPECT_FALSE(IsWindowEnabled(form.control("ButClip")));
  form.ButInputClick();
  EXPECT_EQ(presenter.messages, std::vector<std::string>{"Iniファイルがありません"});
  EXPECT_TRUE(IsWindowEnabled(form.control("ButClip")));
  EXPECT_TRUE(presenter.errors.empty());
}

TEST_F(TMainFormTest, EnterRefusesAVinThatFailsItsCheck) {
  VinEdit::setText(form.control("EditVIN"), "2G1FP32K1V2139565");
  form.ButInputClick();
  ASSERT_EQ(presenter.messages.size(), 1u);
  EXPECT_TRUE(presenter.messages[0].starts_with("VINが間違っています。")) << presenter.messages[0];
  EXPECT_FALSE(IsWindowEnabled(form.control("ButClip")));
}

TEST_F(TMainFormTest, TestEntersTheSampleVinAndDecodesIt) {
  executablePath = GMVIN_SHIPPED_EXECUTABLE;  // the shipped table beside it
  form.Button2Click();
  EXPECT_EQ(textOf("EditVIN"), L"2G1FP32K0V2139565");  // the sample, upper-cased by the field
  EXPECT_TRUE(presenter.messages.empty());
  EXPECT_NE(textOf("LabelMAKE"), L"");
  EXPECT_NE(textOf("LabelMAKE"), L"\u4e0d\u660e");  // 不明: the table answered
}

TEST_F(TMainFormTest, AClipboardThatCannotBeOpenedShowsTheErrorAndKeepsItsText) {
  form.Button2Click();
  clipboard.failing = true;
  form.ButClipClick();
  EXPECT_EQ(presenter.errors, std::vector<std::string>{"クリップボードを開くことができません."});
  EXPECT_EQ(clipboard.text, "held before");
  clipboard.failing = false;  // the program goes on
  form.ButClipClick();
  EXPECT_EQ(clipboard.text, form.clipboardRecord());
  EXPECT_TRUE(clipboard.text.starts_with("VIN(17digit):2G1FP32K0V2139565\r\n"));
}

TEST_F(TMainFormTest, EveryControlHasTheFontOfTheLayout) {
  for (const form::Component& c : form::kComponents) {
    SCOPED_TRACE(std::string(c.name));
    HWND control = form.control(c.name);
    ASSERT_NE(control, nullptr);
    LOGFONTW font{};
    ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                         sizeof font, &font),
              0);
    EXPECT_EQ(platform::toUtf8(font.lfFaceName), c.fontFamily);
    EXPECT_EQ(font.lfHeight, -c.pixelSize);  // the character height, without internal leading
    EXPECT_EQ(font.lfWeight >= FW_BOLD, c.bold);
    if (c.fontFamily == form::kWindow.fontFamily) {
      EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    }
  }
  // The three faces the layout names, at their sizes.
  EXPECT_EQ(form::find("Label13")->fontFamily, "Arial");
  EXPECT_EQ(form::find("LabelVin")->fontFamily, "Modern");
  EXPECT_EQ(form::kWindow.fontFamily, "ＭＳ Ｐゴシック");
}

// Every character of the Japanese table's descriptions (a code page 932 file).
std::wstring japaneseOfTheTable() {
  std::ifstream file(GMVIN_JAPANESE_TABLE, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::set<wchar_t> characters;
  for (wchar_t c : platform::toUtf16(TextEncoding::decode(bytes).utf8)) {
    if (c > 0x7F) characters.insert(c);
  }
  return {characters.begin(), characters.end()};
}

TEST_F(TMainFormTest, EveryResultFieldHasGlyphsForTheJapaneseOfATable) {
  const std::wstring japanese = japaneseOfTheTable();
  ASSERT_GT(japanese.size(), 100u);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  for (const form::Component& c : form::kComponents) {
    if (c.kind != form::Kind::kMemo && c.kind != form::Kind::kValueLabel) continue;
    SCOPED_TRACE(std::string(c.name));
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(form.control(c.name), WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(screen, font);
    std::vector<WORD> glyphs(japanese.size());
    ASSERT_NE(GetGlyphIndicesW(screen, japanese.c_str(), static_cast<int>(japanese.size()),
                               glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS),
              GDI_ERROR);
    std::wstring missing;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      if (glyphs[i] == 0xFFFF) missing += japanese[i];
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph";
    // At the layout's size: the character height that the font mapper gave is the one asked.
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(screen, &metrics));
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, c.pixelSize);
    SelectObject(screen, previous);
  }
  ReleaseDC(nullptr, screen);
}

TEST_F(TMainFormTest, MemosShowSingleLineFeedsAsLinesAndTheRecordKeepsThem) {
  form.setFieldText("Label_45C", "6,001-7,000\n不明\nR&D");
  EXPECT_EQ(textOf("Label_45C"), L"6,001-7,000\r\n\u4e0d\u660e\r\nR&D");
  form.setFieldText("LabelCountry", "R&D");
  EXPECT_EQ(textOf("LabelCountry"), L"R&D");  // drawn as RD with D underlined, stored with "&"
  const std::string record = form.clipboardRecord();
  EXPECT_NE(record.find("CAR LINE/SERIES:6,001-7,000\n不明\nR&D\r\n"), std::string::npos);
  EXPECT_NE(record.find("COUNTRY:R&D\r\n"), std::string::npos);
  EXPECT_EQ(record.rfind("SEQUENTIAL NO.:\r\n"), record.size() - 17);
}

TEST_F(TMainFormTest, ACaptionLabelFitsItsText) {
  RECT one{}, three{};
  GetWindowRect(form.control("Label_45"), &one);
  form.setCaption("Label_45", "GVWR RANGE ON lbs.:\nBRAKE SYSTEM:\nLINE and CHASSIS:");
  GetWindowRect(form.control("Label_45"), &three);
  EXPECT_GT(three.bottom - three.top, 2 * (one.bottom - one.top));
  form.setCaption("Label_45", "CAR LINE/SERIES:");
  GetWindowRect(form.control("Label_45"), &one);
  EXPECT_LT(one.bottom - one.top, 20);
}

TEST_F(TMainFormTest, Label7CsTextAreaIsOnePixelSmallerOnEachSide) {
  RECT withBorder{}, plain{};
  GetClientRect(form.control("Label_7C"), &withBorder);
  GetClientRect(form.control("Label_6C"), &plain);
  const form::Box b7 = form::find("Label_7C")->box, b6 = form::find("Label_6C")->box;
  EXPECT_EQ(b7.width - withBorder.right, b6.width - plain.right + 2);
  EXPECT_EQ(b7.height - withBorder.bottom, b6.height - plain.bottom + 2);
}

TEST_F(TMainFormTest, ClientAreaAndBorder) {
  RECT client{};
  GetClientRect(form.handle(), &client);
  EXPECT_EQ(client.right, form::kWindow.box.width);
  EXPECT_EQ(client.bottom, form::kWindow.box.height);
  const LONG style = GetWindowLongW(form.handle(), GWL_STYLE);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_NE(style & WS_MAXIMIZEBOX, 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);
  EXPECT_FALSE(IsWindowEnabled(form.control("ButClip")));
  form.enableClipButton();
  EXPECT_TRUE(IsWindowEnabled(form.control("ButClip")));
}

// The stacking order, top first: the controls of the tab order in that order (Tab walks it), then
// the labels, then the frames, each group in the order of the layout table; so every value label
// lies above its frame, the same way at every run.
TEST_F(TMainFormTest, ControlsAreStackedByTheTabOrderThenLabelsThenFrames) {
  std::map<HWND, std::string> names;
  for (const form::Component& c : form::kComponents)
    names[form.control(c.name)] = std::string(c.name);
  std::vector<std::string> stacked;
  for (HWND w = GetWindow(form.handle(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
    stacked.push_back(names.at(w));

  std::vector<std::string> expected = {"EditVIN", "ButInput", "LabelVinSystem", "Label_7C",
                                       "Button2", "ButClip",  "Label_6C",       "Label_45C"};
  for (bool frames : {false, true}) {
    for (const form::Component& c : form::kComponents) {
      if (c.tabOrder < 0 && (c.kind == form::Kind::kBevel) == frames) expected.emplace_back(c.name);
    }
  }
  EXPECT_EQ(stacked, expected);
}

// Only the owner of the message loop ends it: a window that closes tells its owner and posts no
// quit message, which would end the next message box at once.
TEST(TMainFormLifetimeTest, ClosingTellsTheOwnerAndPostsNoQuitMessage) {
  int closed = 0;
  {
    TMainForm form(GetModuleHandleW(nullptr),
                   {[] { return std::string("C:\\nowhere\\gmvin.exe"); }}, [&closed] { ++closed; });
    SendMessageW(form.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(form.handle()));
  }
  EXPECT_EQ(closed, 1);
  { const TMainForm destroyed(GetModuleHandleW(nullptr)); }
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace gmvin
