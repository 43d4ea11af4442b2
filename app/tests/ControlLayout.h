#pragma once
// Where the controls of a window lie as the user sees them: each inside its container and with a
// size, apart from the others, and showing its whole text. A label touching its field ("L_X" and
// "X"), a unit beside it ("U_X", "X_L") and a group's frame around its controls are no overlap.
// The measure the tests of the generated pages and of the tool windows share.

#include "TextFit.h"

#include "kit/GwCore.h"
#include "kit/GwKind.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

// A label and the field it names ("L_X" and "X"), or a field and its unit ("U_X", "X_L").
inline bool arePair(const GwCore* a, const GwCore* b)
{
    for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
        const GwString name = other->id();
        if (one->id() == "L_" + name || one->id() == "U_" + name || one->id() == name + "_L")
            return true;
    }
    return false;
}

// An empty container drawn with a border is a group's frame around the controls it encloses.
inline bool isFrameAround(const GwCore* frame, const GwRectangle& inner)
{
    if (!frame->is_a(GwKind::Container) || frame->child_count() != 0)
        return false;
    const GwRectangle r = frame->rectangle();
    return inner.x >= r.x && inner.y >= r.y && inner.x + inner.width <= r.x + r.width &&
        inner.y + inner.height <= r.y + r.height;
}

// Whether two controls cover each other; a shared border line (parts that join) is no overlap.
inline bool intersect(const GwRectangle& a, const GwRectangle& b)
{
    const int across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return across > 1 && down > 1;
}

// Shapes drawn over a shape area's other children (a grid over its graph, a cursor line) lie
// over them by design.
inline bool drawnOver(const GwCore* c)
{
    return c->is_a(GwKind::Grid) || c->is_a(GwKind::ShapeLine) || c->is_a(GwKind::ShapeText) ||
        c->is_a(GwKind::ShapeRectangle);
}

// The children of w the user can see.
inline std::vector<GwCore*> shownChildren(GwCore* w)
{
    std::vector<GwCore*> shown;
    for (int i = 0; i < w->child_count(); ++i)
        if (GwCore* c = w->nth_child(i); c->is_visible() && c->widget())
            shown.push_back(c);
    return shown;
}

// Adds every layout problem of the container's shown controls, their children's and theirs, each
// named after `where`; counts the controls. `more` sees each control with its name, for the checks
// a test adds of its own.
inline void checkLayout(GwCore* container, const std::string& where, std::vector<std::string>& problems, int& controls,
                        const std::function<void(GwCore*, const std::string&)>& more = {})
{
    const GwRectangle room = container->rectangle();
    const std::vector<GwCore*> children = shownChildren(container);
    for (size_t i = 0; i < children.size(); ++i) {
        GwCore* c = children[i];
        const GwRectangle r = c->rectangle();
        const std::string name = where + c->id().str();
        ++controls;
        if (r.x < 0 || r.y < 0 || r.x + r.width > room.width || r.y + r.height > room.height)
            problems.push_back(name + " lies outside its " + std::to_string(room.width) + "x" +
                               std::to_string(room.height));
        if (r.width <= 0 || r.height <= 0)
            problems.push_back(name + " has no size");
        for (size_t j = i + 1; j < children.size(); ++j) {
            GwCore* d = children[j];
            if (intersect(r, d->rectangle()) && !arePair(c, d) && !isFrameAround(c, d->rectangle()) &&
                !isFrameAround(d, r) && !drawnOver(c) && !drawnOver(d))
                problems.push_back(name + " overlaps " + d->id().str());
        }
        if (const std::string text = misfit(c); !text.empty())
            problems.push_back(where + text);
        if (more)
            more(c, name);
        if (c->child_count() > 0 && !c->is_a(GwKind::ComboBox))
            checkLayout(c, name + "/", problems, controls, more);
    }
}

// The problems as the lines of a failure message.
inline std::string listed(const std::vector<std::string>& problems)
{
    std::string lines;
    for (const std::string& problem : problems)
        lines += "\n  " + problem;
    return lines;
}

}  // namespace apptest
