/*
 * Computes the Otsu threshold and collects the dark 8-connected components in one pass over the
 * rows. RowRuns splits each row into runs at or below the threshold; each run is linked to every
 * run of the previous row it overlaps or touches diagonally, and ComponentSet, a union-find over
 * run labels, keeps one Component record per root and merges records as labels join. Only two rows
 * of runs are held, and the scan stops once kMaxComponents labels exist.
 */
#include "imagetransfer/viewer/gridcheck/DarkComponents.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gridcheck {

// Coordinates are clamped first, so points off the image read the nearest edge. At (2.25, 3) the
// result is 0.75 × At(2, 3) + 0.25 × At(3, 3).
double GreyView::Sample(double x, double y) const
{
    x = std::clamp(x, 0.0, static_cast<double>(Width() - 1));
    y = std::clamp(y, 0.0, static_cast<double>(Height() - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, Width() - 1), y1 = std::min(y0 + 1, Height() - 1);
    const double fx = x - x0, fy = y - y0;
    const double top = At(x0, y0) * (1 - fx) + At(x1, y0) * fx;
    const double bottom = At(x0, y1) * (1 - fx) + At(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// The dark class is 0..t; t maximises weightDark × weightLight × (meanDark − meanLight)², the
// between-class variance scaled by the total. Strict > keeps the lowest tied t: equal counts at 20
// and 200 tie for every t in 20..199, giving 20. An image of one value leaves a class empty at
// every t and returns 0.
int OtsuThreshold(const GreyView& image)
{
    std::array<std::int64_t, 256> histogram{};
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x)
            ++histogram[row[x]];
    }
    const double total = static_cast<double>(image.Width()) * image.Height();
    double sumAll = 0;
    for (int i = 0; i < 256; ++i)
        sumAll += static_cast<double>(i) * static_cast<double>(histogram[static_cast<unsigned>(i)]);
    double weightDark = 0, sumDark = 0, best = -1;
    int threshold = 0;
    for (int t = 0; t < 256; ++t) {
        weightDark += static_cast<double>(histogram[static_cast<unsigned>(t)]);
        sumDark += static_cast<double>(t) * static_cast<double>(histogram[static_cast<unsigned>(t)]);
        const double weightLight = total - weightDark;
        if (weightDark == 0 || weightLight == 0)
            continue;
        const double meanDark = sumDark / weightDark, meanLight = (sumAll - sumDark) / weightLight;
        const double between = weightDark * weightLight * (meanDark - meanLight) * (meanDark - meanLight);
        if (between > best) {
            best = between;
            threshold = t;
        }
    }
    return threshold;
}

namespace {

struct Run {
    int first, last;  // columns, inclusive
    std::size_t label;
};

// m_parent[i] == i marks a root; only a root's record in m_stats is current.
class ComponentSet {
public:
    // Counts labels ever created, merged ones included.
    bool Full() const { return m_parent.size() >= kMaxComponents; }
    std::size_t Add(const Run& run, int y)
    {
        const std::size_t label = m_parent.size();
        m_parent.push_back(label);
        m_stats.push_back(FromRun(run, y));
        return label;
    }
    // Path halving: each visited label is pointed at its grandparent.
    std::size_t Find(std::size_t label)
    {
        while (m_parent[label] != label) {
            m_parent[label] = m_parent[m_parent[label]];
            label = m_parent[label];
        }
        return label;
    }
    // Joins b into a; returns the root kept.
    std::size_t Join(std::size_t a, std::size_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a == b)
            return a;
        if (b < a)
            std::swap(a, b);  // the older component keeps its place in the order
        Merge(m_stats[a], m_stats[b]);
        m_parent[b] = a;
        return a;
    }
    // Adds the run's own pixels to the root's record; Join merges only records that already exist.
    void Extend(std::size_t label, const Run& run, int y)
    {
        Merge(m_stats[Find(label)], FromRun(run, y));
    }
    std::vector<Component> Roots()
    {
        std::vector<Component> roots;
        for (std::size_t i = 0; i < m_parent.size(); ++i)
            if (Find(i) == i)
                roots.push_back(m_stats[i]);
        return roots;
    }

private:
    static Component FromRun(const Run& run, int y)
    {
        Component c;
        c.minX = run.first;
        c.maxX = run.last;
        c.minY = c.maxY = y;
        c.top = c.bottom = c.left = c.minSum = c.minDiff = {run.first, y};
        c.right = c.maxSum = c.maxDiff = {run.last, y};
        c.count = run.last - run.first + 1;
        return c;
    }
    // Extreme points are compared with the old bounds, so they must be updated before the bounds
    // widen. Ties keep into's point, except top, which takes the smaller x on the same row.
    static void Merge(Component& into, const Component& from)
    {
        into.count += from.count;
        if (from.minY < into.minY || (from.minY == into.minY && from.top.x < into.top.x))
            into.top = from.top;
        if (from.maxY > into.maxY)
            into.bottom = from.bottom;
        if (from.minX < into.minX)
            into.left = from.left;
        if (from.maxX > into.maxX)
            into.right = from.right;
        into.minX = std::min(into.minX, from.minX);
        into.maxX = std::max(into.maxX, from.maxX);
        into.minY = std::min(into.minY, from.minY);
        into.maxY = std::max(into.maxY, from.maxY);
        const auto sum = [](CGridcheckPoint p) { return p.x + p.y; };
        const auto diff = [](CGridcheckPoint p) { return p.x - p.y; };
        if (sum(from.minSum) < sum(into.minSum))
            into.minSum = from.minSum;
        if (sum(from.maxSum) > sum(into.maxSum))
            into.maxSum = from.maxSum;
        if (diff(from.minDiff) < diff(into.minDiff))
            into.minDiff = from.minDiff;
        if (diff(from.maxDiff) > diff(into.maxDiff))
            into.maxDiff = from.maxDiff;
    }

    std::vector<std::size_t> m_parent;
    std::vector<Component> m_stats;
};

// Maximal runs of pixels at or below the threshold, left to right; the label is set later.
void RowRuns(const GreyView& image, int y, int threshold, std::vector<Run>& runs)
{
    runs.clear();
    const std::uint8_t* row = image.Row(y);
    for (int x = 0; x < image.Width();) {
        if (row[x] > threshold) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < image.Width() && row[x] <= threshold)
            ++x;
        runs.push_back({first, x - 1, 0});
    }
}

}  // namespace

std::vector<Component> FindDarkComponents(const GreyView& image, int threshold)
{
    ComponentSet set;
    std::vector<Run> previous, current;
    for (int y = 0; y < image.Height() && !set.Full(); ++y) {
        RowRuns(image, y, threshold, current);
        std::size_t p = 0;
        for (Run& run : current) {
            // Previous runs that end left of this one's reach can't touch any later run either.
            while (p < previous.size() && previous[p].last < run.first - 1)
                ++p;
            bool labelled = false;
            // Previous runs with first ≤ run.last + 1 and last ≥ run.first − 1 touch this one,
            // diagonals included: a run 5..9 above 10..12 joins. p stays before them, since the
            // next run may touch the same ones.
            for (std::size_t q = p; q < previous.size() && previous[q].first <= run.last + 1; ++q) {
                // The first touching run lends its root; each further one is joined into it.
                run.label = labelled ? set.Join(run.label, previous[q].label) : set.Find(previous[q].label);
                labelled = true;
            }
            if (labelled) {
                // Extended only after all joins, so the pixels land in the final root.
                set.Extend(run.label, run, y);
            } else {
                // When the set is full the rest of the row stays unlabelled and the row loop stops
                // at its next check.
                if (set.Full())
                    break;
                run.label = set.Add(run, y);
            }
        }
        // The old previous buffer is reused for the next row; RowRuns clears it.
        std::swap(previous, current);
    }
    return set.Roots();
}

}  // namespace gridcheck
