#pragma once
// The Qt widgets of graph areas and axes (internal to the kit).

class GwCore;
class QWidget;

QWidget* GwMakeGraphWidget(GwCore* graph, QWidget* parent);
QWidget* GwMakeAxisWidget(GwCore* axis, QWidget* parent);
