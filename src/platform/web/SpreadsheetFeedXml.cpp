/*
 * Reads and writes worksheet and cell feeds as Atom XML with pugixml. The parsers load the text
 * through feedRoot, walk the root's entries and match elements by namespace and local name, so the
 * prefixes used in a feed do not matter. The writers build a document with startFeed and addEntry
 * and then serialise it. A malformed feed or entry throws FeedError, and no partial list is
 * returned.
 */
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "platform/web/SpreadsheetFeed.h"
#include "platform/web/UrlParser.h"

namespace vm {
namespace {

// These are namespace and relation names compared as exact strings; nothing is fetched from them.
constexpr const char* kAtom = "http://www.w3.org/2005/Atom";
constexpr const char* kSheets = "http://schemas.google.com/spreadsheets/2006";
constexpr const char* kCellsFeedRel = "http://schemas.google.com/spreadsheets/2006#cellsfeed";

/// The namespace URI bound to `prefix` ("" for the default namespace) where `node` stands.
/// pugixml keeps prefixes as written, so the xmlns attributes are looked up by hand.
std::string namespaceOf(pugi::xml_node node, const std::string& prefix) {
  const std::string attribute = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
  // Goes outward from the node itself, so the nearest declaration wins, as XML scoping requires.
  for (pugi::xml_node at = node; at; at = at.parent()) {
    if (pugi::xml_attribute bound = at.attribute(attribute.c_str())) return bound.value();
  }
  // An unbound prefix gives an empty string, which equals neither of the namespaces used here.
  return "";
}

/// True when `node` is the element `local` of the namespace `uri`, whatever prefix it is written with.
bool isElement(pugi::xml_node node, const char* uri, const char* local) {
  // Text and comment nodes also turn up among children and have no element name to compare.
  if (node.type() != pugi::node_element) return false;
  const std::string name = node.name();
  // Splits the written name: "gs:cell" gives prefix "gs" and local name "cell", while "entry"
  // gives an empty prefix and so takes the default namespace.
  const std::size_t colon = name.find(':');
  const std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon);
  const std::string localName = colon == std::string::npos ? name : name.substr(colon + 1);
  return localName == local && namespaceOf(node, prefix) == uri;
}

// Returns the first matching direct child, or a null node when there is none. Reading text from a
// null node gives an empty string, so callers test the node only where the element is required.
pugi::xml_node child(pugi::xml_node parent, const char* uri, const char* local) {
  for (pugi::xml_node c : parent.children()) {
    if (isElement(c, uri, local)) return c;
  }
  return {};
}

/// The attribute `local` without a prefix (Atom and the sheets schema use plain attribute names).
const char* attributeOf(pugi::xml_node node, const char* local) { return node.attribute(local).value(); }

// The caller owns the document because the returned root is only a handle into it; the document
// must stay alive while its nodes are used.
pugi::xml_node feedRoot(pugi::xml_document& document, std::string_view xml) {
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
  if (!parsed) {
    throw FeedError("the feed is not XML: " + std::string(parsed.description()) + " at byte " +
                    std::to_string(parsed.offset));
  }
  pugi::xml_node root = document.document_element();
  if (!isElement(root, kAtom, "feed")) {
    throw FeedError("the feed's root is <" + std::string(root.name()) + ">, not an Atom <feed>");
  }
  return root;
}

/// `href` made absolute against `base` (an absolute href stays as it is).
std::string resolve(const std::string& base, const std::string& href) { return resolveUrl(base, href).value_or(href); }

// Reads a required attribute as a whole number from 1 to max. A missing attribute reads as empty
// text and is refused like any other bad value.
int cellNumber(pugi::xml_node cell, const char* name, int max) {
  const char* text = attributeOf(cell, name);
  int value = 0;
  const char* end = text + std::strlen(text);
  const auto [ptr, ec] = std::from_chars(text, end, value);
  // The ptr test refuses trailing characters: "12x" parses as 12 but stops before the end. Numbers
  // too large for an int are reported through ec.
  if (ec != std::errc() || ptr != end || value < 1 || value > max) {
    throw FeedError("a cell's " + std::string(name) + " is '" + text + "', not a number from 1 to " +
                    std::to_string(max));
  }
  return value;
}

}  // namespace

std::vector<FeedWorksheet> parseWorksheetFeed(std::string_view xml, const std::string& feedUrl) {
  pugi::xml_document document;
  pugi::xml_node root = feedRoot(document, xml);
  std::vector<FeedWorksheet> worksheets;
  for (pugi::xml_node entry : root.children()) {
    if (!isElement(entry, kAtom, "entry")) continue;
    FeedWorksheet worksheet;
    // A missing title is accepted and leaves the name empty.
    worksheet.title = child(entry, kAtom, "title").text().get();
    for (pugi::xml_node link : entry.children()) {
      if (isElement(link, kAtom, "link") && std::string(attributeOf(link, "rel")) == kCellsFeedRel) {
        // The first cells-feed link wins. A relative href is completed from the feed's own
        // address, and one that cannot be resolved is kept as written.
        worksheet.cellsFeedUrl = resolve(feedUrl, attributeOf(link, "href"));
        break;
      }
    }
    // An entry without the link fails the whole feed, because its cells could not be queried
    // later.
    if (worksheet.cellsFeedUrl.empty()) {
      throw FeedError("the worksheet entry '" + worksheet.title + "' has no cells-feed link");
    }
    worksheets.push_back(std::move(worksheet));
  }
  return worksheets;
}

std::vector<FeedCell> parseCellFeed(std::string_view xml) {
  pugi::xml_document document;
  pugi::xml_node root = feedRoot(document, xml);
  std::vector<FeedCell> cells;
  for (pugi::xml_node entry : root.children()) {
    if (!isElement(entry, kAtom, "entry")) continue;
    pugi::xml_node cell = child(entry, kSheets, "cell");
    // The parse stops at the first bad entry, so a caller never receives a sheet with cells
    // silently left out.
    if (!cell) throw FeedError("a cell entry has no <gs:cell>");
    FeedCell read;
    read.row = cellNumber(cell, "row", kMaxFeedRow);
    read.column = cellNumber(cell, "col", kMaxFeedColumn);
    // The value comes from the element's text; the inputValue attribute is not read.
    read.value = cell.text().get();
    // The title is taken from the feed, not worked out from row and column, and may be empty.
    read.title = child(entry, kAtom, "title").text().get();
    cells.push_back(std::move(read));
  }
  return cells;
}

namespace {

// Builds the shared head of a feed and returns its root, to which the writers add entries. The
// declaration is appended first because XML allows nothing before it.
pugi::xml_node startFeed(pugi::xml_document& document, const std::string& feedUrl, const std::string& title) {
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node feed = document.append_child("feed");
  // With Atom as the default namespace, unprefixed elements added below belong to it; cells need
  // the gs prefix bound on the next line. The parsers check for exactly these two bindings.
  feed.append_attribute("xmlns") = kAtom;
  feed.append_attribute("xmlns:gs") = kSheets;
  feed.append_child("id").text() = feedUrl.c_str();
  pugi::xml_node titleNode = feed.append_child("title");
  titleNode.append_attribute("type") = "text";
  titleNode.text() = title.c_str();
  return feed;
}

// Adds an entry with the id and title both kinds of feed share, and returns it so the caller can
// append its own elements.
pugi::xml_node addEntry(pugi::xml_node feed, const std::string& id, const std::string& title) {
  pugi::xml_node entry = feed.append_child("entry");
  entry.append_child("id").text() = id.c_str();
  pugi::xml_node titleNode = entry.append_child("title");
  titleNode.append_attribute("type") = "text";
  titleNode.text() = title.c_str();
  return entry;
}

// Serialises the document as UTF-8, matching the encoding startFeed declares, with two spaces per
// indent level.
std::string text(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace

std::string writeWorksheetFeed(const std::string& feedUrl, const std::vector<FeedWorksheet>& worksheets) {
  pugi::xml_document document;
  pugi::xml_node feed = startFeed(document, feedUrl, "worksheets");
  for (const FeedWorksheet& worksheet : worksheets) {
    // The cells-feed address serves as both the entry's id and the link's href, which is where
    // parseWorksheetFeed finds it.
    pugi::xml_node entry = addEntry(feed, worksheet.cellsFeedUrl, worksheet.title);
    pugi::xml_node link = entry.append_child("link");
    link.append_attribute("rel") = kCellsFeedRel;
    link.append_attribute("type") = "application/atom+xml";
    link.append_attribute("href") = worksheet.cellsFeedUrl.c_str();
  }
  return text(document);
}

std::string writeCellFeed(const std::string& feedUrl, const std::string& title, const std::vector<FeedCell>& cells) {
  pugi::xml_document document;
  pugi::xml_node feed = startFeed(document, feedUrl, title);
  for (const FeedCell& cell : cells) {
    // The title is used as the caller set it: a cell titled "C3" gets an id ending in "/C3". An
    // empty title is not filled in from row and column.
    pugi::xml_node entry = addEntry(feed, feedUrl + "/" + cell.title, cell.title);
    entry.append_child("content").text() = cell.value.c_str();
    pugi::xml_node gs = entry.append_child("gs:cell");
    gs.append_attribute("row") = cell.row;
    gs.append_attribute("col") = cell.column;
    gs.append_attribute("inputValue") = cell.value.c_str();
    // The value is also written as content and inputValue, but this text is the copy parseCellFeed
    // reads back.
    gs.text() = cell.value.c_str();
  }
  return text(document);
}

}  // namespace vm
