/*
 * Checks three edits made on XML held as plain text: replacing a child of the root, appending
 * inside one and putting an element first. Expected results are whole documents, so a change to
 * markup that should stay untouched also fails a test. Two of the tests loop over a table of
 * cases, with the case's description printed on failure.
 */
#include "database/i_xml_splice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The prefixed roots bind x to this same URI. An inserted element without a prefix would fall
// outside that namespace there, so it is expected to carry its own xmlns; under roots without a
// prefix it goes in as given.
constexpr const char* kNs = "urn:main";

TEST(XmlSpliceTest, ReplacesOrPutsTheRootsChildByItsLocalName) {
    const struct {
        const char* what;
        std::string text, local, element;
        // Matters only when the root has no such child: true puts the element before the root's
        // end tag, false leaves the text as it was.
        bool atEnd;
        std::string expected;
    } cases[] = {
        {"replaced", "<r><a/><d>1</d></r>", "d", "<d>2</d>", true, "<r><a/><d>2</d></r>"},
        {"the root's own, not one nested or named in a comment", "<r><!--<d>--><a><d/></a><d n=\"x>y\">1</d></r>", "d",
         "<d>2</d>", true, "<r><!--<d>--><a><d/></a><d>2</d></r>"},
        {"markup named in an attribute value", "<r x=\"<d>\" y='>'><d>1</d></r>", "d", "<d>2</d>", true,
         "<r x=\"<d>\" y='>'><d>2</d></r>"},
        {"absent, put at the root's end", "<?xml version=\"1.0\"?>\n<r><a/></r>", "d", "<d/>", true,
         "<?xml version=\"1.0\"?>\n<r><a/><d/></r>"},
        {"absent, left", "<r><a/></r>", "d", "<d/>", false, "<r><a/></r>"},
        {"a prefixed child under a prefixed root", "<x:r xmlns:x=\"urn:main\"><x:d>1</x:d></x:r>", "d", "<d><e/></d>",
         true, "<x:r xmlns:x=\"urn:main\"><d xmlns=\"urn:main\"><e/></d></x:r>"},
        {"absent under a prefixed root", "<x:r xmlns:x=\"urn:main\"><x:a/></x:r>", "d", "<d/>", true,
         "<x:r xmlns:x=\"urn:main\"><x:a/><d xmlns=\"urn:main\"/></x:r>"},
        {"an empty root takes nothing", "<r/>", "d", "<d/>", true, "<r/>"},
        {"no root", "<!-- none -->", "d", "<d/>", true, "<!-- none -->"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmlSplice::replaceChild(c.text, c.local, c.element, kNs, c.atEnd), c.expected) << c.what;
}

TEST(XmlSpliceTest, AppendsToTheRootsChildKeepingItsName) {
    const struct {
        const char* what;
        std::string text, items;
        // Tells whether the child exists, not whether the text changed: with empty items the
        // result is true and the text keeps even its count attribute.
        bool found;
        std::string expected;
    } cases[] = {
        {"appended, its count dropped", "<r><f count=\"1\"><i/></f></r>", "<i n=\"2\"/>", true,
         "<r><f><i/><i n=\"2\"/></f></r>"},
        {"an empty child opened", "<r><f/></r>", "<i/><i/>", true, "<r><f><i/><i/></f></r>"},
        {"prefixed: each item declares the namespace", "<x:r xmlns:x=\"urn:main\"><x:f count=\"1\"><x:i/></x:f></x:r>",
         "<i><j/></i><i/>", true, "<x:r xmlns:x=\"urn:main\"><x:f><x:i/><i xmlns=\"urn:main\"><j/></i><i xmlns=\"urn:main\"/></x:f></x:r>"},
        {"nothing to append", "<r><f count=\"1\"/></r>", "", true, "<r><f count=\"1\"/></r>"},
        {"absent", "<r><g/></r>", "<i/>", false, "<r><g/></r>"},
    };
    for (const auto& c : cases) {
        // The call edits its argument in place, so each case works on a copy.
        std::string text = c.text;
        EXPECT_EQ(xmlSplice::appendToChild(text, "f", c.items, kNs), c.found) << c.what;
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

TEST(XmlSpliceTest, PutsAnElementFirstInTheRoot) {
    EXPECT_EQ(xmlSplice::insertFirst("<?xml version=\"1.0\"?><!-- <s> --><s a=\"1\"><b/></s>", "<n/>", kNs),
              "<?xml version=\"1.0\"?><!-- <s> --><s a=\"1\"><n/><b/></s>");
    EXPECT_EQ(xmlSplice::insertFirst("<x:s xmlns:x=\"urn:main\"><x:b/></x:s>", "<n/>", kNs),
              "<x:s xmlns:x=\"urn:main\"><n xmlns=\"urn:main\"/><x:b/></x:s>");
    // A self-closing root has no content to go into, so the text comes back unchanged.
    EXPECT_EQ(xmlSplice::insertFirst("<s/>", "<n/>", kNs), "<s/>");
}

}  // namespace
