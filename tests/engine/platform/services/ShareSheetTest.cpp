// Sharing through the platform's own share sheet (the browser's), and the
// clipboard when there is none or it declines.
#include <gtest/gtest.h>

#include "engine/platform/services/DesktopAndroid.hpp"

using namespace quendrel;

namespace {

// Drives a SEND intent with a subject and a text through DesktopAndroid twice, with lambdas
// standing in for the browser's share sheet and the clipboard. The first share is accepted, so the
// clipboard and the notice overlays must stay untouched; the second is declined, so the same text
// must land in the clipboard with exactly one notice saying so.
TEST(ShareSheetTest, TheSheetTakesTheSubjectAndTextAndOnlyADeclinedShareFallsBackToTheClipboard) {
    Overlays overlays;
    DesktopAndroid android(overlays);
    std::string clipboard;
    android.setClipboardWriter([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    std::string sharedSubject, sharedText;
    bool sheetOpens = true;
    android.setSharer([&](const std::string& subject, const std::string& text) {
        sharedSubject = subject;
        sharedText = text;
        // The flag is captured by reference, so changing it later changes the answer of the sharer
        // already installed; false sends startActivity on to the clipboard.
        return sheetOpens;
    });
    DesktopAndroid::StartedIntent send;
    send.action = "android.intent.action.SEND";
    send.type = "text/plain";
    send.extras = {{"android.intent.extra.SUBJECT", "Quendrel"}, {"android.intent.extra.TEXT", "Park with me"}};

    android.startActivity(send);
    EXPECT_EQ(sharedSubject, "Quendrel");
    EXPECT_EQ(sharedText, "Park with me");
    EXPECT_TRUE(clipboard.empty());
    EXPECT_EQ(overlays.count(OverlayKind::Notice), 0u) << "the sheet shows itself; no notice on top";

    sheetOpens = false;  // no share sheet in this browser
    android.startActivity(send);
    EXPECT_EQ(clipboard, "Park with me");
    ASSERT_EQ(overlays.count(OverlayKind::Notice), 1u);
    EXPECT_EQ(overlays.topmost(OverlayKind::Notice)->lines[0], "Copied to the clipboard to share: Park with me");
}

}  // namespace
