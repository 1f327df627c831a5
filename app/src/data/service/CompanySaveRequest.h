#pragma once

#include "data/service/ServiceRequest.h"

#include <QString>

class Company;

// The company save: one request that rewrites the whole company record. Every field starts with the
// stored record's value; an editor puts its inputs in place of the fields it edits and asks for its
// variant. The owner's login token goes after the variant's own keys.
struct CompanySaveRequest {
    enum class Variant {
        Plain,          // contacts, social links, address
        WithVisibility, // basic information: `prace` before `twitter`, `state` last
        ProfilePicture, // `first=1`; sent as a POST with the picture as `img`
        Offer,          // `second=1&date=1`; a POST with `imgNabidka` when there is a picture
    };

    static inline const QString PLAIN_PATH = QStringLiteral("/mobileEdit2.0.4.php");
    static inline const QString VISIBILITY_PATH = QStringLiteral("/mobileEdit2.0.5.php");
    static inline const QString OFFER_PATH = QStringLiteral("/mobileEdit2.0.7.php");

    explicit CompanySaveRequest(const Company& record);

    ServiceRequest build(Variant variant) const;
    // A stored coordinate as the shortest text that reads back as the same number; empty when absent.
    static QString coordinateText(double value);

    QString itemId;
    QString nazev;
    QString ulice;
    QString mesto;
    QString psc;
    QString ico;
    // As typed: "+" becomes the service's plus marker when the request is built.
    QString telefon;
    QString email;
    QString www;
    QString popis;
    QString nabidkaText;
    // The record's coordinates as the shortest text that reads back as the same number; typed ones as typed.
    QString gpsLat;
    QString gpsLon;
    QString facebook;
    QString instagram;
    QString twitter;
    // The visibility variant only: "1"/"0" and "visible"/"invisible".
    QString prace;
    QString state;
};
