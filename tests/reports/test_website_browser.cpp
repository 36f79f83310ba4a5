// The web site as a browser shows it: the frameset from a local server,
// both frames in Shift_JIS, every part found, and the month cell of the
// menu bar loading the start page into the lower frame.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <memory>

#include "reports/site_pages.h"
#include "reports/website.h"
#include "support/folder_server.h"
#include "support/web_driver.h"
#include "website_fixture.h"

namespace {

// Builds the web site into a temporary output folder, serves that folder over a local HTTP server
// and checks in a driven browser what the pages really show and do. A test first stores its choice
// of groups and runs CreateWebsite, then calls open(), which starts the server and the browser
// kept in the fixture. From there the tests run scripts in the page, and the values the scripts
// return are what gets compared. At the end each test reads the server's request log, so that a
// broken link or a lost part fails it even when the page looks right.
class WebsiteInBrowser : public sitetest::SiteDb {
 protected:
  void SetUp() override {
    sitetest::SiteDb::SetUp();
    // The base fixture is set up before this check. A skip in SetUp keeps the test body from
    // running, so on a machine without the driver nothing is built or opened.
    if (QStandardPaths::findExecutable(QStringLiteral("chromedriver")).isEmpty())
      GTEST_SKIP() << "chromium is not installed";
  }
  // Serves the output folder (so that a link outside the site fails) and
  // opens `page` of it in a new browser.
  void open(const QString& page) {
    server = std::make_unique<testsupport::FolderServer>(out());
    // Port 0 is taken as a server that did not start. The ASSERT lines here leave only this
    // method, so a caller has to ask for a fatal failure itself before it uses the browser.
    ASSERT_NE(server->port(), 0);
    browser = std::make_unique<testsupport::WebDriver>();
    ASSERT_TRUE(browser->ok()) << browser->error().toStdString();
    ASSERT_TRUE(browser->navigate(server->url(page))) << browser->error().toStdString();
  }
  // Keeps what the browser shows as `name`.png when TESSALY_SHOT_DIR is set.
  static void shoot(testsupport::WebDriver& browser, const QString& name) {
    const QString folder = qEnvironmentVariable("TESSALY_SHOT_DIR");
    if (folder.isEmpty()) return;
    QFile file(folder + QStringLiteral("/website-") + name + QStringLiteral(".png"));
    // The file must open before the screenshot is taken, and an empty picture counts as a failure,
    // since write then returns 0.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(browser.screenshot()) > 0)
        << name.toStdString();
  }

  // Members are destroyed in reverse order, so the browser goes before the server it loads from.
  std::unique_ptr<testsupport::FolderServer> server;
  std::unique_ptr<testsupport::WebDriver> browser;
};

TEST_F(WebsiteInBrowser, ShowsBothFramesAndTheMonthCellLoadsTheStartPage) {
  store(QStringLiteral("11111111111"), out());
  reports::CreateWebsite();

  open(QStringLiteral("ShiftHtml/index.html"));
  // A failed ASSERT in open() does not end this test. Without the return the next line could use a
  // browser that is null or shows no page.
  if (HasFatalFailure()) return;

  // Both frames come from the same server as the frameset, so its script may read their documents.
  // naturalWidth and the typeof values show that the picture was decoded and the scripts ran, not
  // only that their tags are there.
  const QJsonValue shown = browser->execute(QStringLiteral(
      "const frame = name => document.querySelector(`frame[name='${name}']`).contentWindow;"
      "const top = frame('top').document, bottom = frame('bottom').document;"
      "return { frames: frames.length, charset: document.characterSet,"
      "  topCharset: top.characterSet, bottomCharset: bottom.characterSet,"
      "  menu: Array.from(top.querySelectorAll('#menu-top a')).map(a => a.textContent),"
      "  info: bottom.getElementById('main_info').textContent.replace(/\\s+/g, ' ').trim(),"
      "  picture: bottom.querySelector('#main_title img').naturalWidth,"
      "  jquery: typeof frame('top').jQuery, replaceHref: typeof frame('top').replaceHref };"));
  EXPECT_EQ(shown[u"frames"].toInt(), 2);
  EXPECT_EQ(shown[u"charset"].toString(), QStringLiteral("Shift_JIS"));
  EXPECT_EQ(shown[u"topCharset"].toString(), QStringLiteral("Shift_JIS"));
  EXPECT_EQ(shown[u"bottomCharset"].toString(), QStringLiteral("Shift_JIS"));
  // The month cell and the links of the eleven groups: 1 + 11 = 12.
  EXPECT_EQ(shown[u"menu"].toArray().size(), 12);
  EXPECT_EQ(shown[u"menu"].toArray().at(0).toString(), QStringLiteral("2024年04月"));
  EXPECT_TRUE(shown[u"info"].toString().startsWith(QStringLiteral("期間：2024/04/01～2024/04/30")))
      << shown[u"info"].toString().toStdString();
  EXPECT_GT(shown[u"picture"].toInt(), 0);
  EXPECT_EQ(shown[u"jquery"].toString(), QStringLiteral("function"));
  EXPECT_EQ(shown[u"replaceHref"].toString(), QStringLiteral("function"));

  // The lower frame shows something else first, so that the start page
  // arrives through the click.
  const QString loadOf = QStringLiteral(
      "const f = document.querySelector(\"frame[name='bottom']\");"
      "return new Promise(done => { f.addEventListener('load', () => done({"
      "  path: f.contentWindow.location.pathname,"
      "  charset: f.contentDocument.characterSet }), { once: true }); %1 });");
  // The listener is added before the statement put in for %1 runs, so the load it causes cannot be
  // missed, and `once` takes the listener off again. The path of about:blank is the bare word
  // "blank".
  const QJsonValue blank = browser->execute(loadOf.arg(QStringLiteral("f.src = 'about:blank';")));
  EXPECT_EQ(blank[u"path"].toString(), QStringLiteral("blank"));
  const QJsonValue clicked = browser->execute(
      loadOf.arg(QStringLiteral("document.querySelector(\"frame[name='top']\").contentDocument"
                                "  .querySelector(\"#menu-top a[href='bottom.html']\").click();")));
  EXPECT_EQ(clicked[u"path"].toString(), QStringLiteral("/ShiftHtml/bottom.html"));
  EXPECT_EQ(clicked[u"charset"].toString(), QStringLiteral("Shift_JIS"));

  // The browser asks an HTTP server for its icon of its own accord.
  const QString icon = QStringLiteral("/favicon.ico");
  // Failed requests are kept with their status, so that a failing comparison names them. Any
  // status but 200 counts, a redirect too.
  QStringList failed, asked;
  for (const auto& r : server->requests()) {
    if (r.path == icon) continue;
    asked << r.path;
    if (r.status != 200) failed << QStringLiteral("%1 %2").arg(r.status).arg(r.path);
  }
  EXPECT_EQ(failed, QStringList());
  // A part that no page asked for would leave the failed list empty, so each one must also be seen
  // among the requests.
  for (const char* part : {"html-parts/style.css", "html-parts/jquery.js", "html-parts/js.js",
                           "html-parts/kinmu_shift.gif", "top.html", "bottom.html"})
    EXPECT_TRUE(asked.contains(QStringLiteral("/ShiftHtml/") + QString::fromUtf8(part))) << part;
  QStringList errors;
  for (const QString& e : browser->consoleEntries())
    if (!e.contains(icon) && (e.startsWith(u"SEVERE") || e.startsWith(u"WARNING"))) errors << e;
  EXPECT_EQ(errors, QStringList());
}

// A group page in its frame: the shift-type table at its foot shows and
// hides by its link, and the page list's script opens the page chosen.
TEST_F(WebsiteInBrowser, GroupPagesToggleTheShiftTypeTableAndOpenTheChosenPage) {
  store(QStringLiteral("1"), out());
  reports::CreateWebsite();
  // Only group one is built here, so the test puts its own pages into the other groups' folders,
  // which a build makes for groups not chosen too. This short page stands in the side frame.
  reports::writeSitePage(site() + QStringLiteral("/syubetu/shifts.html"),
                         QStringLiteral("<p>勤務種別</p>"));
  // Two pages, so that the page script has a second one to open.
  for (const char* page : {"1.html", "2.html"})
    reports::writeSitePage(site() + QStringLiteral("/shift_betu/") + QString::fromUtf8(page),
                           reports::MakeHtmlPage(QStringLiteral("<p>本文</p>")));

  open(QStringLiteral("ShiftHtml/shift_betu/1.html"));
  if (HasFatalFailure()) return;
  // The computed style is read before the first click and after each of the two, so the table must
  // start shown, hide, and show again.
  const QJsonValue toggled = browser->execute(QStringLiteral(
      "const table = document.getElementById('syubetu-img');"
      "const link = document.querySelector('#syubetu-link a');"
      "const shown = () => getComputedStyle(table).display !== 'none';"
      "const states = [shown()]; link.click(); states.push(shown());"
      "link.click(); states.push(shown());"
      "return { states: states, height: table.querySelector('iframe').style.height };"));
  EXPECT_EQ(toggled[u"states"].toArray(), (QJsonArray{true, false, true}));
  // The frame is 100 px and 28 px for each shift type: 100 + 3 × 28 = 184 on this period.
  EXPECT_EQ(toggled[u"height"].toString(), QStringLiteral("184px"));

  browser->execute(QStringLiteral("replaceHref(2); return 0;"));
  // The script that starts the move returns at once, maybe before the new page is there. This one
  // looks every 20 ms until the address ends in /2.html and the document is complete.
  const QJsonValue opened = browser->execute(QStringLiteral(
      "return new Promise(done => { const check = () => document.readyState === 'complete' &&"
      "  location.pathname.endsWith('/2.html') ? done(location.pathname) : setTimeout(check, 20);"
      "  check(); });"));
  EXPECT_EQ(opened.toString(), QStringLiteral("/ShiftHtml/shift_betu/2.html"));

  QStringList failed;
  for (const auto& r : server->requests())
    if (r.path != QStringLiteral("/favicon.ico") && r.status != 200)
      failed << QStringLiteral("%1 %2").arg(r.status).arg(r.path);
  EXPECT_EQ(failed, QStringList());
}

// Every group in the browser: each menu link loads its page with its table
// or its pictures, the page list opens the page chosen, the side frame
// holds the shift-type table at its height, names show as text.
TEST_F(WebsiteInBrowser, EveryGroupLoadsItsPageAndItsListOpensThePageChosen) {
  // The name holds characters that HTML reserves. The period is loaded after the update, so that
  // the build writes the changed name.
  exec(QStringLiteral("UPDATE T_名簿 SET 氏名='井<&上' WHERE ID=202"));
  load();
  store(QStringLiteral("11111111111"), out());
  reports::CreateWebsite();

  open(QStringLiteral("ShiftHtml/index.html"));
  if (HasFatalFailure()) return;
  shoot(*browser, QStringLiteral("index"));
  // The menu bar's links but the month cell's.
  const QJsonArray hrefs =
      browser
          ->execute(QStringLiteral("const top = document.querySelector(\"frame[name='top']\");"
                                   "return Array.from(top.contentDocument.querySelectorAll("
                                   "  '#menu-top a'), a => a.getAttribute('href'));"))
          .toArray();
  QStringList links;
  for (const QJsonValue& href : hrefs)
    if (href.toString() != u"bottom.html") links << href.toString();
  EXPECT_EQ(links.size(), reports::kSiteGroupCount);
  for (const QString& link : links) {
    // The part before the slash, such as "shift_betu" of "shift_betu/1.html". It names the
    // screenshot and the folder of the page opened from the list.
    const QString folder = link.section(u'/', 0, 0);
    // Each page is opened by itself, not within the frameset, so `document` in the scripts below
    // is the group page.
    ASSERT_TRUE(browser->navigate(server->url(QStringLiteral("ShiftHtml/") + link)))
        << browser->error().toStdString();
    // Waits for the side frame's document and for every image to finish. `complete` is true for a
    // broken image as well, so the decoded ones are counted apart by their width.
    const QJsonValue shown = browser->execute(QStringLiteral(
        "const frame = document.querySelector('#syubetu-img iframe');"
        "return new Promise(done => { const check = () => {"
        "  const inner = frame.contentDocument;"
        "  const images = Array.from(document.images);"
        "  if (!inner || inner.readyState !== 'complete' || images.some(i => !i.complete))"
        "    return setTimeout(check, 20);"
        "  done({ tables: document.querySelectorAll('table').length,"
        "    images: images.length, decoded: images.filter(i => i.naturalWidth > 0).length,"
        "    options: document.querySelectorAll('#Sel option').length,"
        "    height: frame.style.height, shiftTable: inner.querySelectorAll('table').length,"
        "    text: document.body.textContent }); }; check(); });"));
    shoot(*browser, folder);
    const bool pictures = shown[u"images"].toInt() > 0;
    // Only tables of the page itself count here. The one in the side frame belongs to another
    // document and cannot hide an empty page.
    EXPECT_TRUE(pictures || shown[u"tables"].toInt() > 0) << link.toStdString();
    EXPECT_EQ(shown[u"decoded"].toInt(), shown[u"images"].toInt()) << link.toStdString();
    EXPECT_EQ(shown[u"height"].toString(), QStringLiteral("184px")) << link.toStdString();
    EXPECT_EQ(shown[u"shiftTable"].toInt(), 1) << link.toStdString();
    if (link == u"kojin_betu/1.html") {
      // textContent gives the text after parsing, so the name reads back whole only if its < and &
      // were written as references.
      EXPECT_TRUE(shown[u"text"].toString().contains(QStringLiteral("202 井<&上")));
    }
    const int options = shown[u"options"].toInt();
    // With fewer than two options there is no other page to choose.
    if (options < 2) continue;
    // Setting selectedIndex from a script fires no change event, so one is sent by hand. The last
    // option is taken: with 3 options index 2 is set and 3.html must open.
    browser->execute(QStringLiteral("const s = document.getElementById('Sel');"
                                    "s.selectedIndex = %1; s.dispatchEvent(new Event('change'));"
                                    "return 0;")
                         .arg(options - 1));
    const QJsonValue opened = browser->execute(
        QStringLiteral(
            "return new Promise(done => { const check = () => document.readyState === 'complete' &&"
            "  location.pathname.endsWith('/%1.html') ? done(location.pathname) :"
            "  setTimeout(check, 20); check(); });")
            .arg(options));
    EXPECT_EQ(opened.toString(), QStringLiteral("/ShiftHtml/%1/%2.html").arg(folder).arg(options));
  }

  QStringList failed;
  for (const auto& r : server->requests())
    if (r.path != QStringLiteral("/favicon.ico") && r.status != 200)
      failed << QStringLiteral("%1 %2").arg(r.status).arg(r.path);
  EXPECT_EQ(failed, QStringList());
  QStringList errors;
  for (const QString& e : browser->consoleEntries())
    if (!e.contains(QStringLiteral("favicon.ico")) && e.startsWith(u"SEVERE")) errors << e;
  EXPECT_EQ(errors, QStringList());
}

}  // namespace
