#pragma once

// The shipped storyboard with the picture scenes, the two picture segues of the definition scene and the
// show-picture item that triggers them on each idiom, as the shipped storyboard is to carry them. Merging is
// idempotent, so the tests keep working once the shipped storyboard holds the same entries.
#include "kit/foundation/Bundle.h"
#include "kit/ui/Storyboard.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <string>

namespace testing_support {

inline const char* const pictureScenesJson = R"json({
  "scenes": {
    "imageDetail": {
      "class": "ImageDetailViewController",
      "navigationItem": {
        "leftBarButtonItems": [
          {
            "title": "\u2715",
            "action": "dismissViewWithSender:"
          }
        ],
        "rightBarButtonItems": [
          {
            "image": "save",
            "action": "saveImageWithSender:"
          }
        ]
      },
      "view": {
        "size": [
          375,
          667
        ],
        "backgroundColor": [
          1,
          1,
          1,
          1
        ],
        "subviews": [
          {
            "class": "WebView",
            "outlet": "webView",
            "frame": [
              0,
              44,
              375,
              623
            ],
            "autoresizing": [
              "flexibleWidth",
              "flexibleHeight"
            ],
            "backgroundColor": [
              1,
              1,
              1,
              1
            ],
            "properties": {
              "scalesPageToFit": true,
              "contentMode": "scaleAspectFit"
            }
          },
          {
            "class": "ActivityIndicatorView",
            "outlet": "activirtIndicator",
            "frame": [
              169,
              337,
              37,
              37
            ],
            "autoresizing": [
              "flexibleLeftMargin",
              "flexibleRightMargin",
              "flexibleTopMargin",
              "flexibleBottomMargin"
            ],
            "properties": {
              "style": "gray"
            }
          },
          {
            "class": "BannerView",
            "outlet": "adBannerView",
            "frame": [
              27.5,
              617,
              320,
              50
            ],
            "autoresizing": [
              "flexibleLeftMargin",
              "flexibleRightMargin",
              "flexibleTopMargin"
            ]
          }
        ]
      }
    },
    "imageiPadDetail": {
      "class": "ImageiPadDetailViewController",
      "navigationItem": {
        "leftBarButtonItems": [
          {
            "title": "\u2715",
            "action": "closeViewWithSender:"
          }
        ],
        "rightBarButtonItems": [
          {
            "title": "\u062e\u0647\u200c\u0632\u0646",
            "image": "save",
            "action": "saveMediaWithSender:"
          }
        ]
      },
      "view": {
        "size": [
          1024,
          768
        ],
        "backgroundColor": [
          1,
          1,
          1,
          1
        ],
        "subviews": [
          {
            "class": "WebView",
            "outlet": "webView",
            "frame": [
              0,
              44,
              1024,
              666
            ],
            "autoresizing": [
              "flexibleWidth",
              "flexibleHeight"
            ],
            "backgroundColor": [
              1,
              1,
              1,
              1
            ],
            "properties": {
              "scalesPageToFit": true,
              "contentMode": "scaleAspectFit"
            }
          },
          {
            "class": "ActivityIndicatorView",
            "outlet": "activirtIndicator",
            "frame": [
              493.5,
              377.5,
              37,
              37
            ],
            "autoresizing": [
              "flexibleLeftMargin",
              "flexibleRightMargin",
              "flexibleTopMargin",
              "flexibleBottomMargin"
            ],
            "properties": {
              "style": "gray"
            }
          },
          {
            "class": "BannerView",
            "outlet": "adBannerView",
            "frame": [
              352,
              714,
              320,
              50
            ],
            "autoresizing": [
              "flexibleLeftMargin",
              "flexibleRightMargin",
              "flexibleTopMargin"
            ]
          }
        ]
      }
    }
  },
  "detail": {
    "segues": [
      {
        "identifier": "showImageDetail",
        "kind": "presentModally",
        "destination": "imageDetail",
        "idiom": "phone"
      },
      {
        "identifier": "iPadShowImgDetail",
        "kind": "presentModally",
        "destination": "imageiPadDetail",
        "idiom": "pad"
      }
    ],
    "showImageBarButton": [
      {
        "title": "\u0648\u06ce\u0646\u0647\u200c",
        "outlet": "showImageBarButton",
        "segue": "showImageDetail",
        "idiom": "phone"
      },
      {
        "title": "\u0648\u06ce\u0646\u0647\u200c",
        "outlet": "showImageBarButton",
        "segue": "iPadShowImgDetail",
        "idiom": "pad"
      }
    ]
  }
})json";

// The storyboard text: Main.storyboard of the app bundle with the picture entries merged in.
inline std::string pictureStoryboardText()
{
    QFile file(QString::fromStdString(kit::Bundle::mainBundle().resourcePath() + "/Main.storyboard"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject fragment = QJsonDocument::fromJson(QByteArray(pictureScenesJson)).object();
    QJsonObject scenes = root.value("scenes").toObject();
    QJsonObject newScenes = fragment.value("scenes").toObject();
    for (auto it = newScenes.begin(); it != newScenes.end(); ++it)
        scenes.insert(it.key(), it.value());

    QJsonObject detailAdditions = fragment.value("detail").toObject();
    QJsonObject detail = scenes.value("detail").toObject();
    QJsonArray newSegues = detailAdditions.value("segues").toArray();
    QJsonArray segues;
    for (const QJsonValue& segue : detail.value("segues").toArray()) {
        bool replaced = false;
        for (const QJsonValue& mine : newSegues)
            replaced = replaced || segue.toObject().value("identifier") == mine.toObject().value("identifier");
        if (!replaced)
            segues.append(segue);
    }
    for (const QJsonValue& mine : newSegues)
        segues.append(mine);
    detail.insert("segues", segues);

    // The show-picture item's entries take the place of the item the shipped storyboard has.
    QJsonObject navigationItem = detail.value("navigationItem").toObject();
    QJsonArray items;
    bool placed = false;
    for (const QJsonValue& item : navigationItem.value("rightBarButtonItems").toArray()) {
        if (item.toObject().value("outlet") != QJsonValue("showImageBarButton")) {
            items.append(item);
            continue;
        }
        if (!placed) {
            for (const QJsonValue& mine : detailAdditions.value("showImageBarButton").toArray())
                items.append(mine);
            placed = true;
        }
    }
    navigationItem.insert("rightBarButtonItems", items);
    detail.insert("navigationItem", navigationItem);
    scenes.insert("detail", detail);
    root.insert("scenes", scenes);
    return QJsonDocument(root).toJson().toStdString();
}

inline kit::Storyboard::LoadResult pictureStoryboard()
{
    return kit::Storyboard::loadFromText("Main", pictureStoryboardText());
}

} // namespace testing_support
