#pragma once
// The Qt widgets of graph areas, axes, scrolled containers and drawing areas (internal to the kit).

class GwCore;
class QWidget;

QWidget* GwMakeGraphWidget(GwCore* graph, QWidget* parent);
QWidget* GwMakeAxisWidget(GwCore* axis, QWidget* parent);
// A scrolled container shows one drawing area, which it scrolls.
QWidget* GwMakeScrolledContainerWidget(GwCore* container, QWidget* parent);
QWidget* GwMakeDrawingAreaWidget(GwCore* area, QWidget* parent);
// Trend containers (grids and plots drawn from the attached archive) and line shapes.
QWidget* GwMakeTrendWidget(GwCore* graph, QWidget* parent);
QWidget* GwMakeShapeLineWidget(GwCore* line, QWidget* parent);
// The grid lines and the rectangle outline that lie over a shape area (clicks go through them).
QWidget* GwMakeShapeGridWidget(GwCore* grid, QWidget* parent);
QWidget* GwMakeShapeRectangleWidget(GwCore* rectangle, QWidget* parent);
