#include "data/languages/SpanishLanguage.h"

#include "data/languages/L.h"

QString SpanishLanguage::toString() const { return QStringLiteral("Español"); }
void SpanishLanguage::setAsCurrent() const { L::setSpanish(); }

// General and alert titles
QString SpanishLanguage::YES() const { return QStringLiteral("Sí"); }
QString SpanishLanguage::NO() const { return QStringLiteral("No"); }
QString SpanishLanguage::OK() const { return QStringLiteral("OK"); }
QString SpanishLanguage::SUCCESS() const { return QStringLiteral("Hurra"); }
QString SpanishLanguage::ERROR() const { return QStringLiteral("Error"); }
QString SpanishLanguage::FAILED() const { return QStringLiteral("Ha fallado"); }
QString SpanishLanguage::WAIT() const { return QStringLiteral("Espere"); }
QString SpanishLanguage::PROCESSING_PREVIOUS_REQUEST() const
{
    return QStringLiteral("El procesamiento de la solicitud anterior");
}
QString SpanishLanguage::SERVER_ERROR() const { return QStringLiteral("Sin conexión a Internet"); }
QString SpanishLanguage::THANK_YOU() const { return QStringLiteral("Gracias"); }
QString SpanishLanguage::VERSION() const { return m_czech.VERSION(); }
QString SpanishLanguage::DETAIL() const { return QStringLiteral("Detalle"); }
QString SpanishLanguage::HIDE() const { return m_czech.HIDE(); }
QString SpanishLanguage::CLOSE() const { return m_czech.CLOSE(); }
QString SpanishLanguage::SEARCH() const { return m_czech.SEARCH(); }
QString SpanishLanguage::SAVE_CHANGES() const { return QStringLiteral("Guardar cambios"); }
QString SpanishLanguage::SUCCESSFULLY_SAVED() const { return QStringLiteral("Guardado correctamente"); }
QString SpanishLanguage::SETTINGS() const { return QStringLiteral("Ajustes"); }
QString SpanishLanguage::LANGUAGE() const { return QStringLiteral("Idioma"); }
QString SpanishLanguage::RESET_TUTORIAL() const { return m_czech.RESET_TUTORIAL(); }
QString SpanishLanguage::SHARE() const { return m_czech.SHARE(); }
QString SpanishLanguage::SHARING_SUCCESSFUL() const { return m_czech.SHARING_SUCCESSFUL(); }
QString SpanishLanguage::SHARING_UNSUCCESSFUL() const { return m_czech.SHARING_UNSUCCESSFUL(); }

// Rating
QString SpanishLanguage::RATING() const { return QStringLiteral("Valoración"); }
QString SpanishLanguage::THANK_YOU_FOR_RATING() const { return QStringLiteral("Gracias por tu valoración"); }
QString SpanishLanguage::PLEASE_LOGIN_TO_RATE() const
{
    return QStringLiteral("Para la valoración Entra en la cuenta");
}
QString SpanishLanguage::SEND_RATING_(const QString& rating) const
{
    return QStringLiteral("Enviar valoración ") + rating + QStringLiteral("?");
}
QString SpanishLanguage::RATING_NOT_SENT() const { return QStringLiteral("No se pudo enviar la valoración"); }

// Offline
QString SpanishLanguage::TRY_AGAIN() const { return QStringLiteral("Reintentar"); }
QString SpanishLanguage::OFFLINE_STORED_RECORD() const
{
    return QStringLiteral("Sin conexión – datos de la lista guardada");
}
QString SpanishLanguage::COMPANY_NOT_FOUND() const { return QStringLiteral("No se ha encontrado esta empresa."); }
QString SpanishLanguage::MAP_OFFLINE() const { return QStringLiteral("Ahora no se puede cargar el mapa"); }
QString SpanishLanguage::MAP_OFFLINE_HINT() const
{
    return QStringLiteral("Se cargará solo en cuanto vuelva la conexión.");
}

// Login and account
QString SpanishLanguage::LOGIN() const { return QStringLiteral("Iniciar sesión"); }
QString SpanishLanguage::LOGOUT() const { return QStringLiteral("Cerrar sesión"); }
QString SpanishLanguage::EMAIL() const { return m_czech.EMAIL(); }
QString SpanishLanguage::PASSWORD() const { return m_czech.PASSWORD(); }
QString SpanishLanguage::FORGOTTEN_PASSWORD() const { return m_czech.FORGOTTEN_PASSWORD(); }
QString SpanishLanguage::WRONG_LOGIN_CREDENTIALS() const
{
    return QStringLiteral("Credenciales de acceso incorrectos");
}
QString SpanishLanguage::FACEBOOK_LOGIN() const { return m_czech.FACEBOOK_LOGIN(); }
QString SpanishLanguage::FACEBOOK_LOGIN_SUCCESSFUL() const { return m_czech.FACEBOOK_LOGIN_SUCCESSFUL(); }
QString SpanishLanguage::CHANGE_PASSWORD() const { return QStringLiteral("Cambiar contraseña"); }
QString SpanishLanguage::CURRENT_PASSWORD() const { return m_czech.CURRENT_PASSWORD(); }
QString SpanishLanguage::NEW_PASSWORD() const { return m_czech.NEW_PASSWORD(); }
QString SpanishLanguage::NEW_PASSWORD_REPEAT() const { return m_czech.NEW_PASSWORD_REPEAT(); }
QString SpanishLanguage::NEW_PASSWORDS_DONT_MATCH() const { return m_czech.NEW_PASSWORDS_DONT_MATCH(); }
QString SpanishLanguage::WRONG_CURRENT_PASSWORD() const
{
    return QStringLiteral("Contraseña actual incorrecto");
}
QString SpanishLanguage::PASSWORD_CHANGE_SUCCESSFUL() const
{
    return QStringLiteral("Cambio de contraseña se ha realizado correctamente");
}
QString SpanishLanguage::PASSWORD_CHANGE_NOT_SUCCESSFUL() const
{
    return QStringLiteral("Cambio de contraseña no tiene éxito, error del servidor.!");
}

// Registration
QString SpanishLanguage::REGISTRATION() const { return m_czech.REGISTRATION(); }
QString SpanishLanguage::FIRST_NAME() const { return m_czech.FIRST_NAME(); }
QString SpanishLanguage::SURNAME() const { return m_czech.SURNAME(); }
QString SpanishLanguage::DOWNLOAD_TERMS_CONDITIONS() const { return m_czech.DOWNLOAD_TERMS_CONDITIONS(); }
QString SpanishLanguage::AGREE_TERMS_CONDITIONS() const { return m_czech.AGREE_TERMS_CONDITIONS(); }
QString SpanishLanguage::TERMS_AND_CONDITIONS_DISCLAMER() const
{
    return m_czech.TERMS_AND_CONDITIONS_DISCLAMER();
}
QString SpanishLanguage::FILL_ALL_FIELDS() const { return m_czech.FILL_ALL_FIELDS(); }
QString SpanishLanguage::REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED() const
{
    return m_czech.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED();
}
QString SpanishLanguage::REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() const
{
    return m_czech.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED();
}
QString SpanishLanguage::REGISTRATION_UNSUCCESSFUL_USER_EXISTS() const
{
    return m_czech.REGISTRATION_UNSUCCESSFUL_USER_EXISTS();
}
QString SpanishLanguage::REGISTRATION_UNSUCCESSFUL_ERROR_(const QString& error) const
{
    return m_czech.REGISTRATION_UNSUCCESSFUL_ERROR_(error);
}

// Following and news
QString SpanishLanguage::NEWS() const { return QStringLiteral("Noticias"); }
QString SpanishLanguage::FOLLOW_SOME_HEADER() const { return QStringLiteral("Siga algunas empresas"); }
QString SpanishLanguage::FOLLOW_SOME_TEXT() const
{
    return QStringLiteral(
        "Siga sus empresas favoritas y recibir una notificación acerca de las ventas y descuentos.");
}
QString SpanishLanguage::FOLLOWING() const { return QStringLiteral("Siguiendo"); }

// Company editing
QString SpanishLanguage::ADD_COMPANY() const { return QStringLiteral("Añadir empresa"); }
QString SpanishLanguage::MY_COMPANIES() const { return QStringLiteral("Mis empresas"); }
QString SpanishLanguage::COMPANY_NAME() const { return QStringLiteral("Nombre de la empresa"); }
QString SpanishLanguage::DESCRIPTION() const { return QStringLiteral("Descripción"); }
QString SpanishLanguage::ICO() const { return QStringLiteral("Número de valor agregado"); }
QString SpanishLanguage::BASIC_INFORMATION() const { return QStringLiteral("Información básica"); }
QString SpanishLanguage::CONTACTS() const { return QStringLiteral("Contactos"); }
QString SpanishLanguage::PHONE_NUMBER() const { return m_czech.PHONE_NUMBER(); }
QString SpanishLanguage::URL() const { return m_czech.URL(); }
QString SpanishLanguage::ADDRESS_GPS() const { return QStringLiteral("Dirección y GPS"); }
QString SpanishLanguage::STREET() const { return m_czech.STREET(); }
QString SpanishLanguage::CITY() const { return m_czech.CITY(); }
QString SpanishLanguage::ZIP() const { return m_czech.ZIP(); }
QString SpanishLanguage::REFRESH_GPS() const { return m_czech.REFRESH_GPS(); }
QString SpanishLanguage::GPS_DISCLAIMER() const { return m_czech.GPS_DISCLAIMER(); }
QString SpanishLanguage::LATITUDE() const { return m_czech.LATITUDE(); }
QString SpanishLanguage::LONGITUDE() const { return m_czech.LONGITUDE(); }
QString SpanishLanguage::SOCIAL_MEDIA() const { return QStringLiteral("Redes sociales"); }
QString SpanishLanguage::SOCIAL_MEDIA_DISCLAIMER() const
{
    return m_czech.SOCIAL_MEDIA_DISCLAIMER() +
           QStringLiteral("\n\nNapříklad https://www.facebook.com/velmoraapp");
}
QString SpanishLanguage::OPENING_HOURS() const { return QStringLiteral("Horario de apertura"); }
QString SpanishLanguage::MONDAY() const { return m_czech.MONDAY(); }
QString SpanishLanguage::TUESDAY() const { return m_czech.TUESDAY(); }
QString SpanishLanguage::WEDNESDAY() const { return m_czech.WEDNESDAY(); }
QString SpanishLanguage::THURSDAY() const { return m_czech.THURSDAY(); }
QString SpanishLanguage::FRIDAY() const { return m_czech.FRIDAY(); }
QString SpanishLanguage::SATURDAY() const { return m_czech.SATURDAY(); }
QString SpanishLanguage::SUNDAY() const { return m_czech.SUNDAY(); }
QString SpanishLanguage::FROM() const { return m_czech.FROM(); }
QString SpanishLanguage::UNTIL() const { return m_czech.UNTIL(); }
QString SpanishLanguage::CLOSED() const { return m_czech.CLOSED(); }
QString SpanishLanguage::CURRENT_OFFER() const { return QStringLiteral("Oferta actual"); }
QString SpanishLanguage::JOB_OFFERS() const { return m_czech.JOB_OFFERS(); }
QString SpanishLanguage::JOB_OFFERS_ONLY() const { return m_czech.JOB_OFFERS_ONLY(); }
QString SpanishLanguage::PROFILE_PICTURE() const { return QStringLiteral("Foto de perfil"); }
QString SpanishLanguage::GALLERY() const { return m_czech.GALLERY(); }
QString SpanishLanguage::CAMERA() const { return m_czech.CAMERA(); }
QString SpanishLanguage::PROCESSING_IMAGE() const { return m_czech.PROCESSING_IMAGE(); }
QString SpanishLanguage::UPLOADING() const { return m_czech.UPLOADING(); }
QString SpanishLanguage::PICTURE_NOT_READ() const { return m_czech.PICTURE_NOT_READ(); }

// Messages to followers
QString SpanishLanguage::NOTIFY() const { return QStringLiteral("Enviar mensaje de texto"); }
QString SpanishLanguage::NOTIFY_FOLLOWERS() const { return QStringLiteral("Notifikovat sledující"); }
QString SpanishLanguage::NOTIFICATION() const { return QStringLiteral("Mensaje de texto"); }
QString SpanishLanguage::NOTIFICATION_SENT() const { return QStringLiteral("Mensaje de texto enviado"); }
QString SpanishLanguage::SEND_NOTIFICATION() const { return QStringLiteral("Enviar mensaje de texto"); }
QString SpanishLanguage::SENDING_NOTIFICATION() const { return QStringLiteral("Odesílám notifikaci"); }
QString SpanishLanguage::NOTIFICATION_TEXT() const { return QStringLiteral("Texto del mensaje"); }
QString SpanishLanguage::NOTIFICATION_DISCLAIMER() const { return m_czech.NOTIFICATION_DISCLAIMER(); }
QString SpanishLanguage::MESSAGE_WITHOUT_TEXT() const { return m_czech.MESSAGE_WITHOUT_TEXT(); }

// Premium
QString SpanishLanguage::PREMIUM() const { return m_czech.PREMIUM(); }
QString SpanishLanguage::ACTIVATE_PREMIUM() const { return QStringLiteral("Activar premium"); }
QString SpanishLanguage::PREMIUM_ACTIVE_UNTIL_(const QString& date) const
{
    return QStringLiteral("Premium activa hasta ") + date;
}
QString SpanishLanguage::HIDDEN_BY_OPERATOR_(const QString& reason) const
{
    return QStringLiteral("Oculto por el operador: %1").arg(reason);
}
QString SpanishLanguage::PREMIUM_ACTIVATION_DISCLAIMER() const
{
    return m_czech.PREMIUM_ACTIVATION_DISCLAIMER();
}
QString SpanishLanguage::PREMIUM_THANK_YOU() const { return m_czech.PREMIUM_THANK_YOU(); }
QString SpanishLanguage::PREMIUM_RESPONSE() const { return m_czech.PREMIUM_RESPONSE(); }
QString SpanishLanguage::PREMIUM_10DAYS_ACTIVATED() const { return m_czech.PREMIUM_10DAYS_ACTIVATED(); }

// Tutorial
QString SpanishLanguage::TUT_SEARCH_1() const { return m_czech.TUT_SEARCH_1(); }
QString SpanishLanguage::TUT_SEARCH_2() const { return QStringLiteral("Třeba práci"); }
QString SpanishLanguage::TUT_MAP_1() const { return m_czech.TUT_MAP_1(); }
QString SpanishLanguage::TUT_MAP_2() const { return m_czech.TUT_MAP_2(); }
QString SpanishLanguage::TUT_FAV_1() const { return m_czech.TUT_FAV_1(); }
QString SpanishLanguage::TUT_FAV_2() const { return m_czech.TUT_FAV_2(); }
QString SpanishLanguage::TUT_NOTIF_1() const { return m_czech.TUT_NOTIF_1(); }
QString SpanishLanguage::TUT_NOTIF_2() const { return m_czech.TUT_NOTIF_2(); }
QString SpanishLanguage::TUT_COMP_1() const { return m_czech.TUT_COMP_1(); }
QString SpanishLanguage::TUT_COMP_2() const { return QStringLiteral("Svůj projekt"); }

// Browsing
QString SpanishLanguage::OPEN_NOW() const { return QStringLiteral("Abierto"); }
QString SpanishLanguage::CLOSED_NOW() const { return QStringLiteral("Cerrado"); }
QString SpanishLanguage::CLOSES_AT_(const QString& time) const { return QStringLiteral("cierra a las ") + time; }
QString SpanishLanguage::OPENS_AT_(const QString& time) const { return QStringLiteral("abre a las ") + time; }
QString SpanishLanguage::OPENS_TOMORROW_AT_(const QString& time) const
{
    return QStringLiteral("abre mañana a las ") + time;
}
QString SpanishLanguage::OPENS_ON_AT_(int day, const QString& time) const
{
    static const char* const days[] = {"el lunes", "el martes", "el miércoles", "el jueves",
                                       "el viernes", "el sábado", "el domingo"};
    return QStringLiteral("abre ") + QString::fromUtf8(days[qBound(0, day, 6)]) + QStringLiteral(" a las ") + time;
}
QString SpanishLanguage::NO_RATINGS_YET() const { return QStringLiteral("Sin valoraciones"); }
QString SpanishLanguage::RATINGS_COUNT_(int count) const
{
    return count == 1 ? QStringLiteral("1 valoración") : QStringLiteral("%1 valoraciones").arg(count);
}
QString SpanishLanguage::SEARCH_PLACEHOLDER() const { return QStringLiteral("Buscar…"); }
QString SpanishLanguage::NOTHING_FOUND() const { return QStringLiteral("No hemos encontrado nada"); }
QString SpanishLanguage::NOTHING_FOUND_HINT() const
{
    return QStringLiteral("Pruebe una palabra más corta o más general.");
}
QString SpanishLanguage::NOTHING_FOUND_JOBS_ONLY_HINT() const
{
    return QStringLiteral("Pruebe otra palabra o quite el filtro de ofertas de trabajo.");
}
QString SpanishLanguage::LIST_END() const { return QStringLiteral("Eso es todo por aquí"); }
QString SpanishLanguage::TAGLINE() const { return QStringLiteral("empresas a su alrededor"); }

// Outcomes of the owner's requests
QString SpanishLanguage::NOTIFICATION_NOT_SENT() const
{
    return QStringLiteral("Mensaje de texto no enviado");
}
QString SpanishLanguage::PREMIUM_NOT_ACTIVE() const
{
    return QStringLiteral("El premium de esta empresa no está activo, por eso no se pueden enviar mensajes a "
                          "los seguidores. Puede solicitar premium en la edición de la empresa.");
}
QString SpanishLanguage::MESSAGE_LIMIT_REACHED() const
{
    return QStringLiteral("Ha enviado 10 mensajes en las últimas 24 horas, el máximo permitido.");
}
QString SpanishLanguage::NEXT_MESSAGE_AT_(const QString& time) const
{
    return QStringLiteral("El siguiente podrá enviarse a las ") + time + QLatin1Char('.');
}
QString SpanishLanguage::NEXT_MESSAGE_TOMORROW_AT_(const QString& time) const
{
    return QStringLiteral("El siguiente podrá enviarse mañana a las ") + time + QLatin1Char('.');
}
QString SpanishLanguage::NOT_ALLOWED() const
{
    return QStringLiteral("Con este inicio de sesión no se puede modificar esta empresa. Cierre la sesión y "
                          "vuelva a entrar como su propietario.");
}
QString SpanishLanguage::SERVICE_UNAVAILABLE() const
{
    return QStringLiteral("El servicio no está disponible en este momento. Inténtelo más tarde.");
}
QString SpanishLanguage::REQUEST_REFUSED() const
{
    return QStringLiteral("El servicio ha rechazado la solicitud.");
}
QString SpanishLanguage::REPLY_NOT_UNDERSTOOD() const
{
    return QStringLiteral(
        "No se pudo leer la respuesta del servicio, así que no se sabe si la solicitud se ha realizado.");
}

// Account deletion
QString SpanishLanguage::DELETE_ACCOUNT() const
{
    return QStringLiteral("Eliminar cuenta");
}
QString SpanishLanguage::DELETE_ACCOUNT_QUESTION() const
{
    return QStringLiteral("Su cuenta y su acceso se eliminarán para siempre. Confirme con su contraseña, o con un nuevo acceso con Facebook si entra con Facebook.");
}
QString SpanishLanguage::DELETE_COMPANIES_TOO() const
{
    return QStringLiteral("Eliminar también mis empresas");
}
QString SpanishLanguage::COMPANIES_GO_WITH_ACCOUNT() const
{
    return QStringLiteral("Sus empresas se eliminan con la cuenta.");
}
QString SpanishLanguage::COMPANIES_GO_TO_OPERATOR() const
{
    return QStringLiteral("Sus empresas siguen en el catálogo y pasan al operador.");
}
QString SpanishLanguage::CONFIRM_WITH_PASSWORD() const
{
    return QStringLiteral("Eliminar con contraseña");
}
QString SpanishLanguage::CONFIRM_WITH_FACEBOOK() const
{
    return QStringLiteral("Eliminar con Facebook");
}
QString SpanishLanguage::CANCEL() const
{
    return QStringLiteral("Cancelar");
}
QString SpanishLanguage::ACCOUNT_DELETED() const
{
    return QStringLiteral("Su cuenta ha sido eliminada. Ha cerrado la sesión.");
}
QString SpanishLanguage::ACCOUNT_NO_LONGER_EXISTS() const
{
    return QStringLiteral("La cuenta ya no existe. Ha cerrado la sesión.");
}
QString SpanishLanguage::WRONG_FACEBOOK_ACCOUNT() const
{
    return QStringLiteral("Este acceso con Facebook no es el de la cuenta.");
}
QString SpanishLanguage::LOG_IN_AGAIN_TO_DELETE() const
{
    return QStringLiteral("Entre de nuevo y elimine la cuenta.");
}

// What a screen reader says of the controls that show no text of their own
QString SpanishLanguage::BACK() const { return QStringLiteral("Atrás"); }
QString SpanishLanguage::MENU() const { return QStringLiteral("Menú"); }
QString SpanishLanguage::CLOSE_MENU() const { return QStringLiteral("Cerrar el menú"); }
QString SpanishLanguage::CLEAR_SEARCH() const { return QStringLiteral("Borrar la búsqueda"); }
QString SpanishLanguage::SCROLL_TO_TOP() const { return QStringLiteral("Al principio de la lista"); }
QString SpanishLanguage::LIST_VIEW() const { return QStringLiteral("Lista de empresas"); }
QString SpanishLanguage::MAP_VIEW() const { return QStringLiteral("Mapa de empresas"); }
QString SpanishLanguage::CALL() const { return QStringLiteral("Llamar"); }
QString SpanishLanguage::WRITE_EMAIL() const { return QStringLiteral("Escribir un correo"); }
QString SpanishLanguage::OPEN_WEB() const { return QStringLiteral("Abrir la web"); }
QString SpanishLanguage::OPEN_ON_(const QString& network) const { return QStringLiteral("Abrir en %1").arg(network); }
QString SpanishLanguage::SHOW_ON_MAP() const { return QStringLiteral("Mostrar en el mapa"); }
QString SpanishLanguage::FOLLOW() const { return QStringLiteral("Seguir"); }
QString SpanishLanguage::FOLLOWED() const { return QStringLiteral("Siguiendo"); }
QString SpanishLanguage::RATED_OF_(const QString& score) const { return QStringLiteral("valorado con %1 de 5").arg(score); }
QString SpanishLanguage::RATE_OF_(int stars) const { return QStringLiteral("Valorar con %1 de 5").arg(stars); }
QString SpanishLanguage::ENLARGE_PICTURE() const { return QStringLiteral("Ampliar la imagen"); }
QString SpanishLanguage::HOME() const { return QStringLiteral("Inicio"); }
QString SpanishLanguage::FAVORITES() const { return QStringLiteral("Empresas favoritas"); }
QString SpanishLanguage::ACCOUNT() const { return QStringLiteral("Cuenta"); }
QString SpanishLanguage::REFRESH() const { return QStringLiteral("Actualizar"); }
QString SpanishLanguage::FAVORITES_MAP() const { return QStringLiteral("Mapa de empresas favoritas"); }
