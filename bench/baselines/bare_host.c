/* The baseline of the start-up benchmark: the least a GTK 3 + WebKitGTK program does to show
 * one page in one 1200 x 800 window, with the same web view set-up as the application
 * (persistent data store and cookie file, the engine's web process sandbox, autoplay allowed,
 * the same settings). It reads the page's address from argv[1]; closing the window ends it.
 *
 * It is a benchmark baseline, not part of the application: it uses the toolkit directly. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char kStoreName[] = "bare-host";

static WebKitWebContext *make_context(void) {
  char *data_dir = g_build_filename(g_get_user_data_dir(), kStoreName, NULL);
  char *cache_dir = g_build_filename(g_get_user_cache_dir(), kStoreName, NULL);
  WebKitWebsiteDataManager *data = webkit_website_data_manager_new(
      "base-data-directory", data_dir, "base-cache-directory", cache_dir, NULL);
  WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  char *cookies = g_build_filename(data_dir, "cookies.sqlite", NULL);
  webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context),
                                               cookies, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  g_free(cookies);
  g_free(cache_dir);
  g_free(data_dir);
  return context;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    g_printerr("usage: %s URL\n", argv[0]);
    return 2;
  }
  if (!gtk_init_check(NULL, NULL)) {
    g_printerr("cannot open a display\n");
    return 1;
  }

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  WebKitWebContext *context = make_context();
  WebKitWebsitePolicies *policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, NULL);
  GtkWidget *view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "website-policies", policies, NULL));
  g_object_unref(policies);
  WebKitSettings *settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_tabs_to_links(settings, TRUE);

  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(context);
  return 0;
}
