// Sharing through the platform's own share sheet (the browser's), and the
// clipboard when there is none or it declines.
#include <gtest/gtest.h>

#include "engine/platform/OwnAddress.hpp"
#include "engine/platform/services/DesktopAndroid.hpp"

using namespace quendrel;

namespace {

// The same intent is sent twice and only the sharer's answer changes between the sends, so any
// difference in clipboard or notices comes from that answer.
TEST(ShareSheetTest, TheSheetTakesTheSubjectAndTextAndOnlyADeclinedShareFallsBackToTheClipboard) {
    Overlays overlays;
    DesktopAndroid android(overlays);
    std::string clipboard;
    android.setClipboardWriter([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    std::string sharedSubject, sharedText;
    // Captured by reference, so flipping it later changes what the installed sharer answers
    // without setting another one.
    bool sheetOpens = true;
    android.setSharer([&](const std::string& subject, const std::string& text) {
        sharedSubject = subject;
        sharedText = text;
        // True means the sheet took the share; false sends the text on to the clipboard.
        return sheetOpens;
    });
    DesktopAndroid::StartedIntent send;
    send.action = "android.intent.action.SEND";
    send.type = "text/plain";
    send.extras = {{"android.intent.extra.SUBJECT", "Quendrel"}, {"android.intent.extra.TEXT", "Park with me"}};

    android.startActivity(send);
    EXPECT_EQ(sharedSubject, "Quendrel");
    EXPECT_EQ(sharedText, "Park with me");
    // Has to be checked before the second send, which fills this same string.
    EXPECT_TRUE(clipboard.empty());
    EXPECT_EQ(overlays.count(OverlayKind::Notice), 0u) << "the sheet shows itself; no notice on top";

    sheetOpens = false;  // no share sheet in this browser
    android.startActivity(send);
    // Only the text is copied; the subject does not reach the clipboard.
    EXPECT_EQ(clipboard, "Park with me");
    // An assert, because the next line dereferences the topmost notice. The count covers both
    // sends, so one means the first added none.
    ASSERT_EQ(overlays.count(OverlayKind::Notice), 1u);
    EXPECT_EQ(overlays.topmost(OverlayKind::Notice)->lines[0], "Copied to the clipboard to share: Park with me");
}

// Played from a web page, the game is that page: an app-store link in a share
// text becomes the page's address, on the sheet and on the clipboard alike.
TEST(ShareSheetTest, FromAWebPageTheShareTextCarriesThePagesOwnAddress) {
    const std::string page = "https://games.example/quendrel/";
    struct Case {
        const char* text;
        // Replaces each store link in the text; when empty, the text stays as it is.
        const char* address;
        const char* shared;
    } cases[] = {
        {"Park with me: https://play.google.com/store/apps/details?id=com.quendrel.parking", "https://games.example/quendrel/",
         "Park with me: https://games.example/quendrel/"},
        {"https://apps.apple.com/app/id1 and https://play.google.com/x", "https://a.example/",
         "https://a.example/ and https://a.example/"},
        {"Quendrel\nhttps://play.google.com/store", "https://a.example/", "Quendrel\nhttps://a.example/"},
        {"See https://example.com/play.google.com/ too", "https://a.example/", "See https://example.com/play.google.com/ too"},
        {"Park with me: https://play.google.com/store", "", "Park with me: https://play.google.com/store"},
        {"", "https://a.example/", ""},
    };
    // The function alone comes first. In the second row both links change and the " and " between
    // them stays; in the fourth the host is example.com and the store's name is only part of the
    // path, so nothing changes.
    for (const Case& c : cases) EXPECT_EQ(withOwnAddress(c.text, c.address), c.shared) << c.text;

    Overlays overlays;
    DesktopAndroid android(overlays);
    android.setOwnAddress(page);
    std::string clipboard, sheet;
    bool sheetOpens = true;
    android.setSharer([&](const std::string&, const std::string& text) {
        sheet = text;
        return sheetOpens;
    });
    android.setClipboardWriter([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    DesktopAndroid::StartedIntent send;
    send.action = "android.intent.action.SEND";
    send.type = "text/plain";
    // The link's path and query belong to what is replaced, so the expected text ends right after
    // the page's address.
    send.extras = {{"android.intent.extra.TEXT", "Park with me: https://play.google.com/store/apps/details?id=q"}};
    android.startActivity(send);
    EXPECT_EQ(sheet, "Park with me: " + page);
    sheetOpens = false;
    // The intent still holds the store link, so this send needs the replacement again on its way
    // to the clipboard.
    android.startActivity(send);
    EXPECT_EQ(clipboard, "Park with me: " + page) << "the clipboard gets the page's address too";
    ASSERT_EQ(overlays.count(OverlayKind::Notice), 1u);
    EXPECT_EQ(overlays.topmost(OverlayKind::Notice)->lines[0], "Copied to the clipboard to share: Park with me: " + page);
}

}  // namespace
