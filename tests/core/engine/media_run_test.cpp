// Picture and movie runs: copies, titles, captions, widths and embed sizes in both modes.
#include "conversion_fixture.h"
#include "settings/decoration_settings.h"
#include "settings/settings_files.h"

namespace velmo {
namespace {

using test::ConversionTest;
using test::fixturePath;
using test::TempFolder;

class MediaRun : public ConversionTest {
protected:
    void threePictures() {
        request_.type = kTypeImage;
        request_.files = {sourceBytes("sunrise.jpg", TempFolder::readFile(fixturePath("media/sunrise.jpg"))),
                          sourceBytes("photo.jpeg", TempFolder::readFile(fixturePath("media/sunrise.jpg"))),
                          sourceBytes("leaf.png", TempFolder::readFile(fixturePath("media/leaf.png")))};
    }
    std::string body(const std::string& name) {
        const std::string p = page(name);
        const std::size_t start = p.find("CLASS=TARNEX><P><BR>") + 20;
        return p.substr(start, p.find("</P></TD></TR></TBODY></TABLE></TD></TR><TR><TD width=100% bgColor=#fffffd") - start);
    }
};

TEST_F(MediaRun, PicturePagesInCssMode) {
    threePictures();
    request_.cssPath = source("a.css", "img{}");
    request_.imageCaptions = "日出\r\n第二张";
    request_.imageWidth = "300";
    ASSERT_EQ(run().outcome, RunOutcome::Completed);

    EXPECT_EQ(body("sunrise.htm"), "<IMG SRC=\"sunrise.jpg\" width=300><P ALIGN=CENTER>日出</P>");
    EXPECT_EQ(body("photo.htm"), "<IMG SRC=\"photojpeg\" width=\"300\"><P ALIGN=\"CENTER\">第二张</P>");
    EXPECT_EQ(body("leaf.htm"), "<IMG SRC=\"leaf.png\" width=300><P ALIGN=CENTER></P>");
    EXPECT_EQ(TempFolder::readFile(result("photojpeg")), TempFolder::readFile(fixturePath("media/sunrise.jpg")));
    EXPECT_TRUE(exists("leaf.png"));
    EXPECT_NE(page("sunrise.htm").find("<A href= 0quibvelmo.htm>目录</A>"), std::string::npos);
    EXPECT_NE(page("sunrise.htm").find("<TITLE>sunrise</TITLE>"), std::string::npos);

    const std::string index = page("0quibvelmo.htm");
    EXPECT_EQ(index.rfind("<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=gb2312\"><TITLE>索引目录"
                          "</TITLE><LINK HREF=style.css type=text/css rel=stylesheet><DIV ALIGN=CENTER>",
                          0),
              0u);
    EXPECT_NE(index.find("<a href =\"sunrise.htm\">sunrise</a>"), std::string::npos);
}

TEST_F(MediaRun, WidthsAndCustomTitles) {
    threePictures();
    request_.cssPath = dir_ / "none.css";
    ASSERT_TRUE(saveCustomTitle(folder_, settings_files::kImageWindowTitle, std::string("我的相册")).ok());
    const std::pair<std::string, std::string> widths[] = {
        {"0", "<IMG SRC=\"sunrise.jpg\"><P ALIGN=CENTER></P>"},
        {" 0 ", "<IMG SRC=\"sunrise.jpg\"><P ALIGN=CENTER></P>"},
        {"", "<IMG SRC=\"sunrise.jpg\" width=><P ALIGN=CENTER></P>"},
    };
    for (const auto& [width, first] : widths) {
        request_.imageWidth = width;
        ASSERT_EQ(run().outcome, RunOutcome::Completed);
        EXPECT_EQ(body("sunrise.htm"), first) << "[" << width << "]";
    }
    EXPECT_NE(page("photo.htm").find("<TITLE>我的相册\r\n</TITLE>"), std::string::npos);
    EXPECT_NE(page("photo.htm").find("<STRONG>photo</STRONG>"), std::string::npos);
    EXPECT_NE(page("0quibvelmo.htm").find("<TITLE>索引目录</TITLE>"), std::string::npos);
}

TEST_F(MediaRun, PicturesWithATemplate) {
    threePictures();
    request_.templatePath = scrambledTemplate("Image", "画框", "</HEAD><BODY><H2>[QuibVelmo]</H2><TABLE><TR><TD>[QuibVelmo]</BODY>");
    request_.imageCaptions = "一";
    request_.imageWidth = "120";
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    const std::string p = page("sunrise.htm");
    EXPECT_NE(p.find("<H2>sunrise</H2><TABLE><TR><TD><IMG SRC=\"sunrise.jpg\" width=120><BR><BR><P ALIGN=CENTER>一</P>"
                     "</TD></TR></TABLE></BODY>"),
              std::string::npos)
        << p;
    EXPECT_NE(page("photo.htm").find("<IMG SRC=\"photojpeg\" width=120><BR><BR><P ALIGN=CENTER></P>"), std::string::npos);
    EXPECT_TRUE(exists("photojpeg"));
}

TEST_F(MediaRun, MovieSizes) {
    request_.type = kTypeFlash;
    for (const char* name : {"m1.swf", "m2.swf", "m3.swf"})
        request_.files.push_back(sourceBytes(name, TempFolder::readFile(fixturePath("media/wave.swf"))));
    request_.cssPath = source("a.css", "x");
    ASSERT_TRUE(saveCustomTitle(folder_, settings_files::kFlashWindowTitle, std::string("动画")).ok());
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    EXPECT_EQ(body("m1.htm"), "<EMBED SRC=\"m1.swf\" WIDTH=700 HEIGHT=440></EMBED>");
    EXPECT_EQ(body("m2.htm"), "<EMBED SRC=\"m2.swf\" WIDTH=600 HEIGHT=400></EMBED>");
    EXPECT_EQ(body("m3.htm"), "<EMBED SRC=\"m3.swf\" WIDTH=600 HEIGHT=400></EMBED>");
    EXPECT_NE(page("m2.htm").find("<TITLE>动画\r\n</TITLE>"), std::string::npos);
    EXPECT_TRUE(exists("m3.swf"));

    request_.templatePath = scrambledTemplate("Image", "t", "<BODY>[QuibVelmo]|[QuibVelmo]</BODY>");
    ASSERT_EQ(run().outcome, RunOutcome::Completed);
    for (const char* name : {"m1", "m2", "m3"})
        EXPECT_NE(page(std::string(name) + ".htm").find("|<EMBED SRC=\"" + std::string(name) + ".swf\" width=622 height=420></EMBED>"),
                  std::string::npos);
}

TEST_F(MediaRun, MissingPictureStopsTemplateModeButNotCssMode) {
    threePictures();
    request_.files.insert(request_.files.begin() + 1, dir_ / "src/gone.jpg");
    request_.cssPath = source("a.css", "x");
    const RunReport css = run();
    ASSERT_EQ(css.outcome, RunOutcome::Incomplete);  // the page stands, its picture does not
    EXPECT_EQ(css.skipped.size(), 1u);
    EXPECT_EQ(css.pagesMissing, 0u);
    EXPECT_TRUE(exists("gone.htm"));

    request_.templatePath = scrambledTemplate("Image", "t", "a[QuibVelmo]b[QuibVelmo]c");
    EXPECT_EQ(run().outcome, RunOutcome::Failed);
}

}  // namespace
}  // namespace velmo
