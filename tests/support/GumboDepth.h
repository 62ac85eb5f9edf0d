#pragma once
// The deepest element of the HTML parser's own tree for a page, html and body counted (they are
// in the tree and not in HtmlGuard's estimate). What the guard's estimate is checked against.
#include <gumbo.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

inline int ParserDepth(const std::string& html) {
  GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
  int deepest = 0;
  std::vector<std::pair<const GumboNode*, int>> todo{{out->root, 1}};
  while (!todo.empty()) {
    auto [node, depth] = todo.back();
    todo.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
    deepest = std::max(deepest, depth);
    for (unsigned i = 0; i < node->v.element.children.length; ++i)
      todo.push_back({static_cast<const GumboNode*>(node->v.element.children.data[i]), depth + 1});
  }
  gumbo_destroy_output(&kGumboDefaultOptions, out);
  return deepest;
}
