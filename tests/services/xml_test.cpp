// The XML reader on score documents, good and broken.
#include <gtest/gtest.h>

#include "platform/xml.h"

namespace {

TEST(Xml, ElementsByNameInDocumentOrder) {
  platform::XmlDocument doc;
  ASSERT_TRUE(
      doc.parse("<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n"
                "<liste><skorb><kulad>Işıl</kulad><tarih>1.2.2024</tarih><skor>120</skor></skorb>"
                "<not/><skorb><kulad><![CDATA[Ömer & Can]]></kulad><skor/></skorb></liste>"));
  platform::XmlNode root = doc.root();
  EXPECT_EQ(root.name(), "liste");
  // Three children are the two skorb elements and the empty "not"; asking by name leaves the two.
  EXPECT_EQ(root.children().size(), 3u);
  ASSERT_EQ(root.children("skorb").size(), 2u);
  // A kulad sits one level below the root's own children, so this has to search deeper than
  // children() does.
  auto names = root.descendants("kulad");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].text(), "Işıl");  // the declared encoding is not applied to UTF-8 text
  EXPECT_EQ(names[1].text(), "Ömer & Can");
  EXPECT_EQ(root.descendants("skor")[1].text(), "");
  EXPECT_EQ(root.descendants("tarih").size(), 1u);
  EXPECT_FALSE(root.child("yok"));
  // A missing child gives a node that tests false yet still answers text() with an empty string,
  // so lookups can be chained.
  EXPECT_EQ(root.child("yok").text(), "");
}

TEST(Xml, BrokenDocumentsGiveNoRoot) {
  for (const char* text : {"", "<liste><skorb>", "sonuc=1&sayi=3", "<a></b>", "<html><body>Error</body>"}) {
    platform::XmlDocument doc;
    EXPECT_FALSE(doc.parse(text)) << text;
    EXPECT_FALSE(doc.root()) << text;
    // The empty root left by a failed parse can still be searched; it yields no nodes.
    EXPECT_TRUE(doc.root().descendants("kulad").empty()) << text;
  }
}

}  // namespace
