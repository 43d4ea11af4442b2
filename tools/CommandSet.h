#pragma once
// The program's page commands: the rows of the handler's table, in lookup order.

class CCommandHandler;

namespace tools {

// Fills a new handler's table ("2END" is made before "2BEGIN", which links it). The commands that
// this program does not offer yet keep their row with no object.
void CreateCommands(CCommandHandler& handler);

}  // namespace tools
