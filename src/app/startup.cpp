#include "app/startup.h"

#include "app/folder_window.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/settings.h"

namespace ternolk::app {

void readGameFolder(AppContext& ctx) {
  if (auto folder = gamefiles::readSettings(gamefiles::settingsFilePath())) {
    ctx.SamPath = *folder;
    return;
  }
  FolderWindow window(ctx);
  window.exec();
}

void loadSharedData(AppContext& ctx) {
  ctx.lists = gamefiles::loadNameLists(ctx.folder());
  ctx.pictureService = std::make_unique<pictures::PictureService>(ctx.folder());
}

}  // namespace ternolk::app
